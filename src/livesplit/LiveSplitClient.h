//! The TCP client that sends timer commands to LiveSplit's server, one line each.
#pragma once

#include <asio.hpp>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Reports the outcome of one operation, exactly once. Connect and send completions report
// on a worker thread; everything else reports on the calling thread.
using ResultCallback = std::function<void(bool success, std::string message)>;

// Connect, Disconnect and Send are called on the game thread; IsConnected and IsConnecting
// from any thread. The client only writes: it never reads what the server sends back, so a
// closed connection shows only when the next write fails.
class LiveSplitClient {
  public:
    LiveSplitClient();
    // Stops the I/O context, waits for every worker, then closes the socket: a connect still
    // pending reports nothing.
    ~LiveSplitClient();
    LiveSplitClient(const LiveSplitClient&) = delete;
    LiveSplitClient& operator=(const LiveSplitClient&) = delete;

    void Connect(const std::string& host, const std::string& port, ResultCallback callback);
    void Disconnect(ResultCallback callback);
    // Writes message followed by CR LF. Refused, and never sent later, unless connected.
    void Send(const std::string& message, ResultCallback callback);
    bool IsConnected() const { return connected; }
    bool IsConnecting() const { return connecting; }

  private:
    // One thread that runs the I/O context until it has no work left.
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void StartWorker();
    void ReapFinishedWorkers();
    void CloseConnection(const ResultCallback& callback);
    // Sends line from offset on; a short send goes on with the rest. Called with socketMutex
    // held.
    void SendFrom(std::shared_ptr<std::string> line, std::size_t offset, std::string message,
                  ResultCallback callback);
    void ReportSend(const std::error_code& error, const std::string& message,
                    const ResultCallback& callback);

    asio::io_context context;
    asio::ip::tcp::socket socket;
    asio::ip::tcp::resolver resolver;
    // The socket is used by the game thread and, to continue a short send, by a worker; both
    // hold this while they touch it.
    std::mutex socketMutex;
    // A connection is established and no write has failed since.
    std::atomic<bool> connected{false};
    // A connection attempt is in progress. Never meant to be true together with connected.
    std::atomic<bool> connecting{false};

    std::mutex workersMutex;
    std::list<Worker> workers;
    bool shuttingDown = false;
};
