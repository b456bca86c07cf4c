//! The one object through which the tab, the auto splitters and the commands reach LiveSplit.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/CVarManagerWrapper.h"
#include "livesplit/LiveSplitClient.h"
#include "livesplit/RunGameTime.h"

class GameClock;
class Splitwright;

// Belongs to the library, not to a load of the plugin: it keeps the connection, its state
// and the status message across onUnload/onLoad. Commands are called on the game thread;
// IsConnected, IsConnecting and GetStatusMessage from any thread.
class LiveSplitManager {
  public:
    static constexpr const char* kHost = "localhost";
    static constexpr const char* kPort = "16834";
    static constexpr const char* kInitialStatus =
        "Waiting for a connection to the LiveSplit Server.";

    // The library's manager; the first request creates it (and the client) for this plugin.
    static LiveSplitManager& Get(Splitwright* plugin);
    // Closes the connection and waits for the client's workers, without a word to the
    // console; the next Get starts afresh. Called when the host lets go of the library, before
    // it closes it: on Windows the library's static destructors run under the loader lock,
    // which an ending thread needs, so a worker must never be waited for from there.
    static void ShutDown();

    // The manager outlives the plugin object that first asked for it (it lives until the
    // library is unloaded, and workers may report until then), so it keeps its own reference
    // to the host console rather than a pointer to the plugin object.
    LiveSplitManager(std::shared_ptr<CVarManagerWrapper> console, LiveSplitClient& client);

    // The user's Connect and Disconnect. A connection made by Connect is kept: while
    // keep-connected is on, one the server closes is tried again by KeepConnected until it is
    // back or the user disconnects.
    void Connect();
    void Disconnect();
    // Where the next connect goes (the host's console variables hold it). Game thread.
    void SetServer(std::string host, std::string port);
    void SetKeepConnected(bool on) { keepConnected = on; }
    // Called every few seconds on the game thread. Tries again quietly: of a whole outage the
    // console hears only that the server closed the connection and, later, that it is back.
    void KeepConnected();
    bool IsConnected() const { return client->IsConnected(); }
    bool IsConnecting() const { return client->IsConnecting(); }
    std::string GetStatusMessage() const;

    // Game time. While on (the default), a start the plugin sends is followed by
    // "pausegametime" and "setgametime 0", and every split is preceded by the game time of its
    // tick, read from the clock; a run going on also hears its game time ten times a second.
    // The clock belongs to the plugin object, which a reload replaces. Game thread.
    void SetGameClock(std::weak_ptr<const GameClock> clock);
    void SetSendGameTime(bool on);
    bool IsSendingGameTime() const { return sendGameTime; }
    // Called for every car's input report: sends the run's game time when it is due, and
    // brings a new connection up to date. Game thread.
    void OnGameTick();

    void StartTimer();
    void Split();
    void Reset();
    void Pause();
    void Resume();
    void SkipSplit();
    void UndoSplit();
    void StartOrSplit();

  private:
    // A start sent as word: the run's game time begins on this tick.
    void SendStart(const char* word);
    // A split sent as word, after the game time of this tick.
    void SendSplit(const char* word);
    // Any other line: after a reconnection, LiveSplit first hears where the run's time stands.
    void SendControl(const char* word);
    std::optional<int64_t> CurrentTick() const;
    // What LiveSplit hears of a run going on before a line, or on a tick. After a
    // reconnection it always hears first where the run's time stands.
    enum class RunTime { AfterReconnection, WhenDue, Always };
    void SyncRunTime(RunTime when);
    // pausegametime and the time of tick, on the current connection.
    void SendGameTimeFrom(int64_t tick, bool pause);
    void SendGameTime(std::string_view line);
    void ReportGameTimeFailure(bool success, std::string message);

    // Stores the message as the status and logs it as "LiveSplit: " + message.
    void ReportStatus(const std::string& message);
    void ConnectTo(ResultCallback callback);

    std::shared_ptr<CVarManagerWrapper> console;
    LiveSplitClient* client;
    mutable std::mutex statusMutex;
    std::string statusMessage = kInitialStatus;
    ResultCallback statusCallback;

    // Game thread only.
    std::string host = kHost;
    std::string port = kPort;
    std::atomic<bool> keepConnected{true};
    // A Connect succeeded and the user has not disconnected since. Set on the I/O thread.
    std::atomic<bool> wantedByConnect{false};

    std::atomic<bool> sendGameTime{true};
    // Game thread only.
    std::weak_ptr<const GameClock> clock;
    RunGameTime run;
    // Game-time lines report only their failures, once per connection: the number of the
    // connection whose failure was reported. Any thread.
    std::atomic<std::uint64_t> gameTimeFailureReportedOn{0};
    ResultCallback gameTimeCallback;
};
