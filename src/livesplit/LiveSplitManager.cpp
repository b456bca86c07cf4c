#include "LiveSplitManager.h"

#include "Splitwright.h"
#include "components/GameClock.h"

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
      statusCallback([this](bool, std::string message) { ReportStatus(message); }),
      gameTimeCallback([this](bool success, std::string message) {
          ReportGameTimeFailure(success, std::move(message));
      }) {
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

void LiveSplitManager::SetGameClock(std::weak_ptr<const GameClock> newClock) {
    clock = std::move(newClock);
}

void LiveSplitManager::SetSendGameTime(bool on) {
    sendGameTime = on;
    if (!on) {
        run.Stop();
    }
}

std::optional<int64_t> LiveSplitManager::CurrentTick() const {
    if (auto current = clock.lock()) {
        return current->TotalTicks();
    }
    return std::nullopt;
}

void LiveSplitManager::ReportGameTimeFailure(bool success, std::string message) {
    if (success) {
        return;
    }
    const std::uint64_t connection = client->ConnectionCount();
    if (gameTimeFailureReportedOn.exchange(connection) != connection) {
        ReportStatus(message);
    }
}

void LiveSplitManager::SendGameTime(std::string_view line) {
    client->Send(line, gameTimeCallback, LiveSplitClient::Report::FailureOnly);
}

void LiveSplitManager::SendGameTimeFrom(int64_t tick, bool pause) {
    if (pause) {
        SendGameTime("pausegametime");
    }
    RunGameTime::LineBuffer buffer;
    SendGameTime(RunGameTime::SetGameTimeLine(run.TicksAt(tick), buffer));
    run.Heard(tick, client->ConnectionCount());
}

void LiveSplitManager::SyncRunTime(RunTime when) {
    if (!run.Running() || !client->IsConnected()) {
        return;
    }
    const auto tick = CurrentTick();
    if (!tick) {
        return;
    }
    const bool reconnected = run.NeedsResync(client->ConnectionCount());
    const bool due = when == RunTime::Always || (when == RunTime::WhenDue && run.UpdateDue(*tick));
    if (reconnected || due) {
        SendGameTimeFrom(*tick, reconnected);
    }
}

void LiveSplitManager::OnGameTick() {
    SyncRunTime(RunTime::WhenDue);
}

void LiveSplitManager::SendControl(const char* word) {
    SyncRunTime(RunTime::AfterReconnection);
    client->Send(word, statusCallback);
}

void LiveSplitManager::SendStart(const char* word) {
    if (!client->Send(word, statusCallback)) {
        return;
    }
    const auto tick = CurrentTick();
    if (!sendGameTime || !tick) {
        return;
    }
    // A start LiveSplit may ignore (its timer is already going) still moves the run's start
    // here: a runner who reset LiveSplit by hand must not get the old run's times.
    run.Start(*tick, client->ConnectionCount());
    SendGameTimeFrom(*tick, true);
}

void LiveSplitManager::SendSplit(const char* word) {
    SyncRunTime(RunTime::Always);
    client->Send(word, statusCallback);
}

void LiveSplitManager::StartTimer() {
    SendStart("starttimer");
}
void LiveSplitManager::Split() {
    SendSplit("split");
}
void LiveSplitManager::Reset() {
    run.Stop();
    client->Send("reset", statusCallback);
}
void LiveSplitManager::Pause() {
    SendControl("pause");
}
void LiveSplitManager::Resume() {
    SendControl("resume");
}
void LiveSplitManager::SkipSplit() {
    SendControl("skipsplit");
}
void LiveSplitManager::UndoSplit() {
    SendControl("unsplit");
}
void LiveSplitManager::StartOrSplit() {
    // LiveSplit splits a running timer and starts one that is not; the plugin knows only the
    // runs it started itself.
    if (run.Running()) {
        SendSplit("startorsplit");
    } else {
        SendStart("startorsplit");
    }
}
