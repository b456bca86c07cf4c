#include "LiveSplitClient.h"

#include <exception>
#include <vector>

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

LiveSplitClient::LiveSplitClient() : socket(context), resolver(context) {}

LiveSplitClient::~LiveSplitClient() {
    std::list<Worker> running;
    {
        std::lock_guard lock(workersMutex);
        shuttingDown = true;
        // Stopping first: closing the socket while a worker runs the context would run the
        // pending handlers with "aborted" and report them.
        context.stop();
        running.swap(workers);
    }
    for (auto& worker : running) {
        worker.thread.join();
    }
    std::error_code ignored;
    std::lock_guard lock(socketMutex);
    socket.close(ignored);
}

void LiveSplitClient::ReapFinishedWorkers() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(workersMutex);
        for (auto it = workers.begin(); it != workers.end();) {
            auto next = std::next(it);
            if (*it->done) {
                finished.splice(finished.end(), workers, it);
            }
            it = next;
        }
    }
    for (auto& worker : finished) {
        worker.thread.join();
    }
}

void LiveSplitClient::StartWorker() {
    ReapFinishedWorkers();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(workersMutex);
    // Kept, not detached, so that destruction can wait for it: a detached thread could still
    // be running this library's code when the library is closed.
    workers.push_back({std::thread([this, done] {
                           {
                               std::lock_guard lock(workersMutex);
                               if (shuttingDown) {
                                   *done = true;
                                   return;
                               }
                               context.restart();
                           }
                           context.run();
                           *done = true;
                       }),
                       done});
}

void LiveSplitClient::Connect(const std::string& host, const std::string& port,
                              ResultCallback callback) {
    if (connecting) {
        callback(false,
                 "Already attempting to establish a connection with the LiveSplit Server...");
        return;
    }
    if (connected) {
        callback(false, "A connection has already been established with the LiveSplit Server.");
        return;
    }
    connecting = true;
    try {
        const auto endpoints = resolver.resolve(
            host, port,
            asio::ip::resolver_base::address_configured | asio::ip::resolver_base::numeric_service);
        asio::async_connect(
            socket, endpoints,
            [this, port, callback](const std::error_code& error, const asio::ip::tcp::endpoint&) {
                connected = !error;
                connecting = false;
                if (!error) {
                    callback(true, "Successfully connected to the LiveSplit Server.");
                } else {
                    callback(false, "Unable to connect to the LiveSplit Server: " +
                                        quoted(error.message()) +
                                        ".\nMake sure the LiveSplit Server is running and open "
                                        "on port " +
                                        port + ".");
                }
            });
        StartWorker();
    } catch (const std::exception& error) {
        connected = false;
        connecting = false;
        callback(false,
                 "Error while connecting to the LiveSplit Server: " + quoted(error.what()) + ".");
    }
}

void LiveSplitClient::Send(const std::string& message, ResultCallback callback) {
    if (connecting) {
        callback(false,
                 "A message cannot be sent to the LiveSplit Server while attempting to establish a "
                 "connection...");
        return;
    }
    if (!connected) {
        callback(false,
                 "A connection must be established to the LiveSplit Server before a message can "
                 "be sent.");
        return;
    }
    try {
        // The line belongs to the pending send until its handler has run.
        auto line = std::make_shared<std::string>(message + "\r\n");
        {
            std::lock_guard lock(socketMutex);
            SendFrom(line, 0, message, callback);
        }
        StartWorker();
    } catch (const std::exception&) {
        CloseConnection([message, callback](bool, std::string) {
            callback(false, "Error while trying to send a message to the LiveSplit Server: " +
                                quoted(message) + ".");
        });
    }
}

void LiveSplitClient::SendFrom(std::shared_ptr<std::string> line, std::size_t offset,
                               std::string message, ResultCallback callback) {
    socket.async_send(
        asio::buffer(line->data() + offset, line->size() - offset),
        [this, line, offset, message, callback](const std::error_code& error, std::size_t sent) {
            // The whole line goes out: a partial send would leave a command cut short.
            if (!error && offset + sent < line->size()) {
                std::lock_guard lock(socketMutex);
                if (socket.is_open()) {
                    SendFrom(line, offset + sent, message, callback);
                    return;
                }
                ReportSend(asio::error::operation_aborted, message, callback);
                return;
            }
            ReportSend(error, message, callback);
        });
}

void LiveSplitClient::ReportSend(const std::error_code& error, const std::string& message,
                                 const ResultCallback& callback) {
    if (error) {
        connected = false;
        callback(false, "Error while sending message '" + message +
                            "' to the LiveSplit Server: " + quoted(error.message()) + ".");
    } else {
        callback(true, "'" + message + "' message was successfully sent to the LiveSplit Server.");
    }
}

void LiveSplitClient::Disconnect(ResultCallback callback) {
    if (connecting) {
        callback(false,
                 "Cannot disconnect from the LiveSplit Server while attempting to establish a "
                 "connection...");
        return;
    }
    if (!connected) {
        callback(false,
                 "A connection must be established with the LiveSplit Server before "
                 "disconnecting.");
        return;
    }
    CloseConnection(callback);
}

void LiveSplitClient::CloseConnection(const ResultCallback& callback) {
    connected = false;
    std::unique_lock lock(socketMutex);
    std::error_code cancelFailed;
    socket.cancel(cancelFailed);
    try {
        socket.shutdown(asio::ip::tcp::socket::shutdown_both);
    } catch (const std::system_error& error) {
        lock.unlock();
        callback(false, "Error while disconnecting from the LiveSplit Server: " +
                            quoted(std::string("shutdown: ") + error.code().message()) + ".");
        return;
    }
    try {
        socket.close();
    } catch (const std::system_error& error) {
        lock.unlock();
        callback(false, "Error while disconnecting from the LiveSplit Server: " +
                            quoted(std::string("close: ") + error.code().message()) + ".");
        return;
    }
    lock.unlock();
    callback(true, "Successfully disconnected from the LiveSplit Server.");
}
