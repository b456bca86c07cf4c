#include "LiveSplitManager.h"

#include <algorithm>
#include <charconv>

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
    LibraryObjects& objects = library();
    if (objects.manager && objects.manager->run.Running() && objects.manager->sendGameTime &&
        objects.manager->client->IsConnected()) {
        objects.manager->SendGameTime("unpausegametime");
    }
    objects.reset();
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

std::optional<int64_t> LiveSplitManager::CurrentTick() const {
    if (auto current = clock.lock()) {
        return current->TotalTicks();
    }
    return std::nullopt;
}

void LiveSplitManager::SetSendGameTime(bool on) {
    if (sendGameTime.exchange(on) == on) {
        return;
    }
    if (!run.Running()) {
        return;
    }
    run.ForgetHeard();
    if (!client->IsConnected()) {
        return;
    }
    if (!on) {
        // LiveSplit's game time runs on with its real time from the value it holds, as it does
        // for a runner who sends no game time, rather than standing still.
        SendGameTime("unpausegametime");
        return;
    }
    if (const auto tick = CurrentTick()) {
        SendGameTimeFrom(*tick, true);
    }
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
    if (!run.Running() || !sendGameTime || !client->IsConnected()) {
        return;
    }
    const auto tick = CurrentTick();
    if (!tick) {
        return;
    }
    const bool reconnected = run.NeedsResync(client->ConnectionCount());
    if (when == RunTime::WhenDue && (reconnected ? awaitingPhase : run.Paused())) {
        return;
    }
    const bool due = when == RunTime::Always || (when == RunTime::WhenDue && run.UpdateDue(*tick));
    if (reconnected || due) {
        SendGameTimeFrom(*tick, reconnected);
    }
}

void LiveSplitManager::OnGameTick() {
    NoteConnection();
    TakeAnswers();
    const auto tick = CurrentTick();
    if (tick && client->IsConnected() && !polling &&
        *tick - lastPoll >= RunGameTime::kTicksBetweenUpdates) {
        // LiveSplit may be reset or started by the runner's own hotkeys at any moment; asked this
        // often, the plugin stops sending game time to an attempt it did not start within a tenth
        // of a second.
        lastPoll = *tick;
        polling = true;
        Ask("getcurrenttimerphase", Query::Phase);
    }
    SyncRunTime(RunTime::WhenDue);
}

std::string LiveSplitManager::GetGameTimeNote() const {
    std::lock_guard lock(notesMutex);
    return gameTimeNote;
}

void LiveSplitManager::SetGameTimeNote(std::string note) {
    std::lock_guard lock(notesMutex);
    gameTimeNote = std::move(note);
}

void LiveSplitManager::NoteConnection() {
    const std::uint64_t connection = client->ConnectionCount();
    if (!client->IsConnected() || connection == connectionSeen) {
        return;
    }
    connectionSeen = connection;
    phase.reset();
    polling = false;
    awaitingPhase = true;
    Ask("getcurrenttimerphase", Query::PhaseAtConnection);
    if (!phaseKnownOnce && !run.Running()) {
        Ask("getcurrentgametime", Query::GameTimeAtConnection);
    }
}

void LiveSplitManager::Ask(const char* query, Query kind, std::shared_ptr<PlaceCheck> check,
                           LiveSplitClient::Known known) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(answersMutex);
        id = nextAnswerId++;
        asking.push_back({kind, query, std::nullopt, client->ConnectionCount(), commands,
                          CurrentTick().value_or(0), std::move(check), id});
    }
    // The answer comes on the client's thread, or at once when the client cannot ask; the game
    // thread takes it at its next tick.
    client->Ask(
        query,
        [this, id](std::optional<std::string> text) {
            std::lock_guard lock(answersMutex);
            const auto found = std::find_if(asking.begin(), asking.end(),
                                            [id](const Answer& answer) { return answer.id == id; });
            if (found != asking.end()) {
                found->text = std::move(text);
                answers.push_back(std::move(*found));
                asking.erase(found);
            }
        },
        known);
}

void LiveSplitManager::TakeAnswers() {
    {
        std::lock_guard lock(answersMutex);
        takenAnswers.swap(answers);
    }
    for (const auto& answer : takenAnswers) {
        OnAnswer(answer);
    }
    takenAnswers.clear();
}

void LiveSplitManager::OnAnswer(const Answer& answer) {
    if (answer.connection != client->ConnectionCount()) {
        return;
    }
    switch (answer.query) {
        case Query::Phase:
            polling = false;
            break;
        case Query::PhaseAtConnection:
            // Answered or not, ticks wait no longer: without an answer the plugin goes on as if
            // LiveSplit's attempt were still its own.
            awaitingPhase = false;
            break;
        case Query::GameTimeAtConnection:
            AdoptAttempt(answer);
            return;
        case Query::Place:
            OnPlaceAnswer(answer);
            break;
    }
    if (answer.asked != "getcurrenttimerphase" || !answer.text) {
        return;
    }
    const auto told = ParseTimerPhase(*answer.text);
    if (!told) {
        return;
    }
    const bool first = !phaseKnownOnce;
    phaseKnownOnce = true;
    // A timer line sent after the question changed what LiveSplit would say now.
    if (answer.commands == commands) {
        LearnPhase(*told);
    }
    if (first) {
        adopting = answer.query == Query::PhaseAtConnection && !run.Running() &&
                   (*told == TimerPhase::Running || *told == TimerPhase::Paused);
    }
}

void LiveSplitManager::LearnPhase(TimerPhase told) {
    phase = told;
    if (!run.Running()) {
        return;
    }
    if (told == TimerPhase::NotRunning) {
        // Reset in LiveSplit itself, or a LiveSplit started afresh: the attempt the run's game
        // time belonged to is over, and the next one is not the plugin's unless it starts it.
        run.Stop();
        SetGameTimeNote({});
        return;
    }
    // Paused or resumed with LiveSplit's own hotkey: the run's clock follows from this tick, as
    // it follows the plugin's Pause and Resume at theirs.
    if (const auto tick = CurrentTick()) {
        if (told == TimerPhase::Paused) {
            run.Pause(*tick);
        } else if (told == TimerPhase::Running) {
            run.Resume(*tick);
        }
    }
}

// A plugin loaded while LiveSplit's attempt runs (the plugin was unloaded and loaded again
// mid-run, say) cannot know the run's start tick. Its game time goes on from the value
// LiveSplit has, in the game's ticks from the moment it was asked: never rewound to 0.
void LiveSplitManager::AdoptAttempt(const Answer& answer) {
    if (!adopting) {
        return;
    }
    adopting = false;
    if (run.Running() || answer.commands != commands) {
        return;
    }
    const auto ticks = answer.text ? RunGameTime::TicksOfTimeText(*answer.text) : std::nullopt;
    if (!ticks) {
        SetGameTimeNote(
            "LiveSplit's attempt was running when the plugin was loaded, and its game time could "
            "not be read: the plugin sends that attempt no game time.");
        return;
    }
    run.Adopt(answer.tick, *ticks);
    if (phase == TimerPhase::Paused) {
        run.Pause(answer.tick);
    }
    RunGameTime::LineBuffer buffer;
    const std::string_view line = RunGameTime::SetGameTimeLine(*ticks, buffer);
    SetGameTimeNote(
        "LiveSplit's attempt was running when the plugin was loaded, so its start is not known "
        "here: game time goes on from the " +
        std::string(line.substr(line.find(' ') + 1)) + " s LiveSplit had.");
}

void LiveSplitManager::ExpectPlace(SplitterPlace place) {
    expected = std::move(place);
}

std::string LiveSplitManager::GetPlaceWarning(const void* owner) const {
    std::lock_guard lock(notesMutex);
    return owner != nullptr && owner == placeOwner ? placeWarning : std::string();
}

void LiveSplitManager::CheckPlace(const SplitterPlace& place) {
    if (place.start) {
        ++placeRun;
        warnedInRun = false;
        std::lock_guard lock(notesMutex);
        placeOwner = place.owner;
        placeWarning.clear();
    }
    auto check = std::make_shared<PlaceCheck>();
    check->splitter = place;
    check->run = placeRun;
    check->awaited = place.start ? 3 : 2;
    Ask("getcurrenttimerphase", Query::Place, check);
    Ask("getsplitindex", Query::Place, check);
    if (place.start) {
        // Only development builds after LiveSplit 1.8.37 know it.
        Ask("getsplitcount", Query::Place, check, LiveSplitClient::Known::MaybeUnknown);
    }
}

void LiveSplitManager::OnPlaceAnswer(const Answer& answer) {
    PlaceCheck& check = *answer.check;
    if (answer.text) {
        const std::string& text = *answer.text;
        if (answer.asked == "getcurrenttimerphase") {
            check.liveSplit.phase = ParseTimerPhase(text);
        } else if (answer.asked == "getsplitindex" || answer.asked == "getsplitcount") {
            int value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size()) {
                (answer.asked == "getsplitindex" ? check.liveSplit.splitIndex : check.segments) =
                    value;
            }
        }
    }
    if (--check.awaited > 0 || check.run != placeRun) {
        return;
    }
    if (check.segments) {
        Warn(check, SplitCountDisagreement(check.splitter.splits, *check.segments));
    }
    Warn(check, PlaceDisagreement(check.splitter, check.liveSplit));
}

void LiveSplitManager::Warn(const PlaceCheck& check, const std::string& text) {
    if (text.empty() || warnedInRun) {
        return;
    }
    warnedInRun = true;
    {
        std::lock_guard lock(notesMutex);
        placeOwner = check.splitter.owner;
        placeWarning = text;
    }
    console->log("Auto Splitter: " + check.splitter.mapTitle + ": " + text);
}

bool LiveSplitManager::SendTimerWord(const char* word) {
    if (!client->Send(word, statusCallback)) {
        return false;
    }
    ++commands;
    return true;
}

void LiveSplitManager::SendControl(const char* word) {
    NoteConnection();
    expected.reset();
    SyncRunTime(RunTime::AfterReconnection);
    SendTimerWord(word);
}

void LiveSplitManager::SendStart(const char* word) {
    NoteConnection();
    const auto place = std::exchange(expected, std::nullopt);
    // LiveSplit starts only a timer that is not running. While the plugin's own run goes on, its
    // clock goes on too: LiveSplit's attempt does, whatever the start. While the plugin knows
    // nothing of LiveSplit (a connection just made, a server that does not answer), it takes the
    // start as taken, as LiveSplit nearly always takes it.
    const bool ownRun = run.Running();
    const bool takes = !ownRun && (!phase || *phase == TimerPhase::NotRunning);
    if (!SendTimerWord(word)) {
        return;
    }
    const auto tick = CurrentTick();
    if (takes && tick) {
        run.Start(*tick, client->ConnectionCount());
        phase = TimerPhase::Running;
        SetGameTimeNote({});
        if (sendGameTime) {
            SendGameTimeFrom(*tick, true);
        }
    } else if (!ownRun) {
        SetGameTimeNote(
            "LiveSplit was not reset before the plugin's start, so it began no new attempt: the "
            "plugin sends LiveSplit no game time until a start of its own begins one.");
    }
    if (place) {
        CheckPlace(*place);
    }
}

void LiveSplitManager::SendSplit(const char* word) {
    NoteConnection();
    const auto place = std::exchange(expected, std::nullopt);
    SyncRunTime(RunTime::Always);
    if (SendTimerWord(word) && place) {
        CheckPlace(*place);
    }
}

void LiveSplitManager::StartTimer() {
    SendStart("starttimer");
}
void LiveSplitManager::Split() {
    SendSplit("split");
}
void LiveSplitManager::Reset() {
    NoteConnection();
    expected.reset();
    run.Stop();
    SetGameTimeNote({});
    if (SendTimerWord("reset")) {
        phase = TimerPhase::NotRunning;
    }
}
void LiveSplitManager::Pause() {
    NoteConnection();
    expected.reset();
    // LiveSplit's paused game time is the run's at this tick, and stands until the resume.
    SyncRunTime(RunTime::Always);
    if (!SendTimerWord("pause")) {
        return;
    }
    if (const auto tick = CurrentTick()) {
        run.Pause(*tick);
    }
    if (phase == TimerPhase::Running) {
        phase = TimerPhase::Paused;
    }
}
void LiveSplitManager::Resume() {
    NoteConnection();
    expected.reset();
    SyncRunTime(RunTime::AfterReconnection);
    if (!SendTimerWord("resume")) {
        return;
    }
    if (const auto tick = CurrentTick()) {
        run.Resume(*tick);
    }
    if (phase == TimerPhase::Paused) {
        phase = TimerPhase::Running;
    }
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
