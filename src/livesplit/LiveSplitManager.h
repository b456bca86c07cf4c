//! The one object through which the tab, the auto splitters and the commands reach LiveSplit.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/CVarManagerWrapper.h"
#include "livesplit/LiveSplitClient.h"
#include "livesplit/LiveSplitPlace.h"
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
    // Hands a run's game time back to LiveSplit (it runs on with LiveSplit's real time until a
    // plugin loaded again takes the attempt over), closes the connection and waits for the
    // client's workers, without a word to the console; the next Get starts afresh. Called when the
    // host lets go of the library, before it closes it: on Windows the library's static destructors
    // run under the loader lock, which an ending thread needs, so a worker must never be waited for
    // from there.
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

    // Game time. While on (the default), a start the plugin sends to a LiveSplit that is not
    // running is followed by "pausegametime" and "setgametime 0", and every split is preceded by
    // the game time of its tick, read from the clock; a run going on also hears its game time
    // ten times a second. The run's clock goes whether or not game time is sent: switched off
    // mid-run, game time is handed back to LiveSplit ("unpausegametime"); switched on, LiveSplit
    // is brought up to date at once. The clock belongs to the plugin object, which a reload
    // replaces. Game thread.
    void SetGameClock(std::weak_ptr<const GameClock> clock);
    void SetSendGameTime(bool on);
    bool IsSendingGameTime() const { return sendGameTime; }
    // Called for every car's input report: takes LiveSplit's answers, asks its timer phase ten
    // times a second, sends the run's game time when it is due, and brings a new connection up
    // to date once LiveSplit has said its attempt still runs. Game thread.
    void OnGameTick();
    // What the tab says of the run's game time when it is not plain, e.g. that the plugin took
    // over an attempt begun before it was loaded; empty otherwise. Any thread.
    std::string GetGameTimeNote() const;

    // The splitter sending the next start or split, and its place after it. LiveSplit is asked
    // where it stands right after that line; a disagreement is logged once per run (from the
    // splitter's start to its next) and kept for that splitter's panel. Consumed by the next
    // timer command whatever it is. Game thread.
    void ExpectPlace(SplitterPlace place);
    // The disagreement found in the current run of the splitter owner; empty when none. Any
    // thread.
    std::string GetPlaceWarning(const void* owner) const;

    void StartTimer();
    void Split();
    void Reset();
    void Pause();
    void Resume();
    void SkipSplit();
    void UndoSplit();
    void StartOrSplit();

  private:
    enum class Query { Phase, PhaseAtConnection, GameTimeAtConnection, Place };
    // A check of LiveSplit's place after a splitter's line, filled by its answers.
    struct PlaceCheck {
        SplitterPlace splitter;
        std::uint64_t run = 0;
        LiveSplitPlace liveSplit;
        std::optional<int> segments;
        int awaited = 0;
    };
    struct Answer {
        Query query;
        std::string_view asked;  // one of the manager's literals
        std::optional<std::string> text;
        // The connection it was asked on, the timer lines sent before it and the tick.
        std::uint64_t connection = 0;
        std::uint64_t commands = 0;
        int64_t tick = 0;
        std::shared_ptr<PlaceCheck> check;
        std::uint64_t id = 0;
    };

    // A start sent as word: the run's game time begins on this tick, when LiveSplit starts.
    void SendStart(const char* word);
    // A split sent as word, after the game time of this tick.
    void SendSplit(const char* word);
    // Any other line: after a reconnection, LiveSplit first hears where the run's time stands.
    void SendControl(const char* word);
    // Sends a timer word; false when the client refused it.
    bool SendTimerWord(const char* word);
    std::optional<int64_t> CurrentTick() const;
    // What LiveSplit hears of a run going on before a line, or on a tick. After a
    // reconnection it always hears first where the run's time stands; on a tick, only once it
    // has said that its attempt goes on (or did not answer in time).
    enum class RunTime { AfterReconnection, WhenDue, Always };
    void SyncRunTime(RunTime when);
    // pausegametime and the time of tick, on the current connection.
    void SendGameTimeFrom(int64_t tick, bool pause);
    void SendGameTime(std::string_view line);
    void ReportGameTimeFailure(bool success, std::string message);

    // A connection LiveSplit has not been asked about yet: asks its phase (and, when the
    // library has never known it, its game time, to take over an attempt already running).
    void NoteConnection();
    void Ask(const char* query, Query kind, std::shared_ptr<PlaceCheck> check = {},
             LiveSplitClient::Known known = LiveSplitClient::Known::Surely);
    void TakeAnswers();
    void OnAnswer(const Answer& answer);
    void LearnPhase(TimerPhase told);
    void AdoptAttempt(const Answer& answer);
    void CheckPlace(const SplitterPlace& place);
    void OnPlaceAnswer(const Answer& answer);
    void Warn(const PlaceCheck& check, const std::string& text);
    void SetGameTimeNote(std::string note);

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

    // Questions asked and not answered yet, oldest first; then LiveSplit's answers, handed over
    // by the client's thread and taken on the game thread. Held here, not in the client's
    // callbacks, and in vectors that keep their room, so that asking ten times a second
    // allocates nothing once the game runs.
    std::mutex answersMutex;
    std::vector<Answer> asking;
    std::uint64_t nextAnswerId = 0;
    std::vector<Answer> answers;
    std::vector<Answer> takenAnswers;  // game thread only

    // What the plugin knows of LiveSplit's timer. Game thread only.
    // Its phase: from its answers, and from the plugin's own lines since; empty when unknown.
    std::optional<TimerPhase> phase;
    // Timer lines sent so far: an answer to a question asked before the last of them is old.
    std::uint64_t commands = 0;
    std::uint64_t connectionSeen = 0;
    // The phase asked when the connection came up has not been answered yet.
    bool awaitingPhase = false;
    // LiveSplit has told its phase on some connection since the library was loaded.
    bool phaseKnownOnce = false;
    // The phase asked at the first connection showed an attempt running; its game time follows.
    bool adopting = false;
    int64_t lastPoll = 0;
    bool polling = false;
    std::optional<SplitterPlace> expected;
    // Each splitter start begins a run of place checks; a disagreement is told once in it.
    std::uint64_t placeRun = 0;
    bool warnedInRun = false;

    // Read by the overlay.
    mutable std::mutex notesMutex;
    std::string gameTimeNote;
    const void* placeOwner = nullptr;
    std::string placeWarning;
};
