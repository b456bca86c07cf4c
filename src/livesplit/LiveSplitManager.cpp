#include "LiveSplitManager.h"

#include "Splitwright.h"

namespace {

// The library's client and manager. The client goes first when the library is unloaded, so
// no worker can report to a manager that is already gone.
struct LibraryObjects {
    std::unique_ptr<LiveSplitClient> client;
    std::unique_ptr<LiveSplitManager> manager;
    ~LibraryObjects() { reset(); }
    void reset() {
        client.reset();
        manager.reset();
    }
};

LibraryObjects& library() {
    static LibraryObjects objects;
    return objects;
}

}  // namespace

LiveSplitManager& LiveSplitManager::Get(Splitwright* plugin) {
    LibraryObjects& objects = library();
    if (!objects.manager) {
        objects.client = std::make_unique<LiveSplitClient>();
        objects.manager = std::make_unique<LiveSplitManager>(plugin->cvarManager, *objects.client);
    }
    return *objects.manager;
}

void LiveSplitManager::ShutDown() {
    library().reset();
}

LiveSplitManager::LiveSplitManager(std::shared_ptr<CVarManagerWrapper> console,
                                   LiveSplitClient& client)
    : console(std::move(console)),
      client(&client),
      statusCallback([this](bool, std::string message) { ReportStatus(message); }) {
    this->client->SetConnectionLostCallback(statusCallback);
}

void LiveSplitManager::ReportStatus(const std::string& message) {
    {
        std::lock_guard lock(statusMutex);
        statusMessage = message;
    }
    console->log("LiveSplit: " + message);
}

std::string LiveSplitManager::GetStatusMessage() const {
    std::lock_guard lock(statusMutex);
    return statusMessage;
}

void LiveSplitManager::Connect() {
    ReportStatus("Attempting to establish a connection with the LiveSplit Server...");
    ConnectTo(statusCallback);
}

void LiveSplitManager::ConnectTo(ResultCallback callback) {
    // A connection that opened is one to keep until the user disconnects. (Disconnect is
    // refused while connecting, so it cannot come between.)
    client->Connect(host, port, [this, callback](bool success, std::string message) {
        if (success) {
            wantedByConnect = true;
        }
        callback(success, std::move(message));
    });
}

void LiveSplitManager::Disconnect() {
    wantedByConnect = false;
    client->Disconnect(statusCallback);
}

void LiveSplitManager::SetServer(std::string newHost, std::string newPort) {
    host = std::move(newHost);
    port = std::move(newPort);
}

void LiveSplitManager::KeepConnected() {
    if (!keepConnected || !wantedByConnect || client->IsConnected() || client->IsConnecting()) {
        return;
    }
    ConnectTo([this](bool success, std::string message) {
        if (success) {
            ReportStatus(message);
        }
    });
}

void LiveSplitManager::StartTimer() {
    client->Send("starttimer", statusCallback);
}
void LiveSplitManager::Split() {
    client->Send("split", statusCallback);
}
void LiveSplitManager::Reset() {
    client->Send("reset", statusCallback);
}
void LiveSplitManager::Pause() {
    client->Send("pause", statusCallback);
}
void LiveSplitManager::Resume() {
    client->Send("resume", statusCallback);
}
void LiveSplitManager::SkipSplit() {
    client->Send("skipsplit", statusCallback);
}
void LiveSplitManager::UndoSplit() {
    client->Send("unsplit", statusCallback);
}
void LiveSplitManager::StartOrSplit() {
    client->Send("startorsplit", statusCallback);
}
