/*
 * Turns the start, split and reset decisions of a map's rules into LiveSplit commands, practice
 * timer calls or messages to the other players, and draws the panel for them. An event enters at
 * OnEvent, the map's OnGameEvent tests it and calls Start, Split or Reset. These move the segment
 * counter first, then hand over to practice or to Decide, which looks at the switch and the
 * connection. The overlay draws from the atomics and from copies of the decision texts taken under
 * decisionMutex, so the game thread can go on meanwhile.
 */
#include "AutoSplitterComponent.h"

#include <imgui.h>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"
#include "components/PanelHelpers.h"
#include "livesplit/LiveSplitManager.h"
#include "practice/PracticeSession.h"

// Members are initialised in the order the class declares them, not in the order written here.
// kismetReader needs kismet, and its callback reads isEnabled, so both must stay declared before
// it.
AutoSplitterComponent::AutoSplitterComponent(Splitwright* plugin)
    : PluginComponentBase(plugin),
      liveSplit(&LiveSplitManager::Get(plugin)),
      kismet(&KismetVariableManager::Get(plugin)),
      mapView(plugin->Clock()),
      // An enabled splitter reads the store on every car report.
      kismetReader(kismet->AddReader([this] { return isEnabled.load(); })),
      practice(plugin->Practice()) {}

// The registered callback holds this, so it has to leave the store before the members it reads are
// gone.
AutoSplitterComponent::~AutoSplitterComponent() {
    kismet->RemoveReader(kismetReader);
}

void AutoSplitterComponent::OnEvent(const std::string& eventName, bool isPost, void* params) {
    const bool inputReport = isPost && eventName == splitwright::events::kSetVehicleInput;
    if (inputReport) {
        // Outside the isEnabled test, so the picture keeps moving while the splitter is off. It
        // costs little when nobody looks: Capture returns at once unless the view was drawn
        // recently.
        mapView.Capture(*plugin->gameWrapper);
    }
    if (isEnabled) {
        // The place the rules are about to test is the practised path's point of this tick.
        if (inputReport && practice.IsOn()) {
            practice.OnInputReport();
        }
        OnGameEvent(eventName, isPost, params);
    }
}

bool AutoSplitterComponent::Practising() const {
    return isEnabled && practice.IsOn();
}

void AutoSplitterComponent::OnMapReset() {
    // The old number is kept for the text, because Decide reads segment as the place after the
    // command. A reset during segment 5 is reported "at segment 5", while LiveSplit is told to
    // expect 0.
    const int32_t atSegment = segment;
    segment = 0;
    if (Practising()) {
        practice.OnReset(*this);
        return;
    }
    Decide("reset", atSegment, isAutoResetEnabled, &LiveSplitManager::Reset);
}

// The decision is noted even when its switch is off, so the panel can show that the rule fired and
// why nothing was sent. Callers must have moved segment already; atSegment is the number from
// before a split or reset.
void AutoSplitterComponent::Decide(const char* what, int32_t atSegment, bool switchOn,
                                   void (LiveSplitManager::*send)()) {
    if (isEnabled) {
        std::lock_guard lock(decisionMutex);
        lastDecision = std::string(what) + At(atSegment) + " (" + plugin->Clock().Text() + ")" +
                       (switchOn ? "" : ", its switch is off");
    }
    if (!isEnabled || !switchOn) {
        return;
    }
    if (liveSplit->IsConnected()) {
        // The expected place is announced before the command goes out. After the split that ends
        // segment 3 it holds 4; the last field is true for a start alone.
        liveSplit->ExpectPlace(
            {this, mapTitle, segment, GetSplitCount(), send == &LiveSplitManager::StartTimer});
        (liveSplit->*send)();
        return;
    }
    const std::string line =
        mapTitle + ": the " + what + At(atSegment) + " was not sent: LiveSplit is not connected.";
    plugin->cvarManager->log("Auto Splitter: " + line);
    // The first lock ended with its block above, so decisionMutex is not held during the log or
    // the LiveSplit calls. A later miss replaces this line, so the panel shows the latest one.
    std::lock_guard lock(decisionMutex);
    missedDecision = line;
}

std::string AutoSplitterComponent::At(int32_t atSegment) const {
    // Past the last segment the run is over; there is no such segment to name.
    if (atSegment > GetSplitCount()) {
        // With 13 splits the last one is made at segment 13 and leaves the counter at 14, so a
        // reset after that reads "after the complete run".
        return " after the complete run";
    }
    return " at segment " + std::to_string(atSegment);
}

std::string AutoSplitterComponent::GetMissedDecision() const {
    // The copy is made under the lock, so the overlay never holds a string that the game thread is
    // rewriting.
    std::lock_guard lock(decisionMutex);
    return missedDecision;
}

std::string AutoSplitterComponent::GetLastDecision() const {
    std::lock_guard lock(decisionMutex);
    return lastDecision;
}

void AutoSplitterComponent::OnEnable() {}

std::string AutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return UnnamedSegment(segment);
}

std::string AutoSplitterComponent::GetStartDescription() {
    return {};
}
std::string AutoSplitterComponent::GetSplitDescription() {
    return {};
}
std::string AutoSplitterComponent::GetResetDescription() {
    return {};
}

void AutoSplitterComponent::Start(bool relay) {
    // Set, not incremented: a start in the middle of a run begins again at segment 1.
    segment = 1;
    if (Practising()) {
        practice.OnStart(*this);
        return;
    }
    {
        std::lock_guard lock(decisionMutex);
        // Cleared before Decide, which may record this very start as missed. The braces release
        // the mutex first, since Decide locks it again and a std::mutex cannot be locked twice by
        // one thread.
        missedDecision.clear();
    }
    Decide("start", segment, isAutoStartEnabled, &LiveSplitManager::StartTimer);
    if (relay) {
        plugin->SendNetcodeMessage("Start");
    }
}

void AutoSplitterComponent::Split(bool relay) {
    // Yields the segment that just ended and moves on: at 3, atSegment is 3 and segment becomes 4.
    // There is no upper limit here, so a map's rules must test segment before they call.
    const int32_t atSegment = segment++;
    if (Practising()) {
        practice.OnSplit(*this, atSegment);
        return;
    }
    Decide("split", atSegment, isAutoSplitEnabled, &LiveSplitManager::Split);
    if (relay) {
        plugin->SendNetcodeMessage("Split");
    }
}

void AutoSplitterComponent::Reset(bool relay) {
    const int32_t atSegment = segment;
    segment = 0;
    if (Practising()) {
        practice.OnReset(*this);
        return;
    }
    Decide("reset", atSegment, isAutoResetEnabled, &LiveSplitManager::Reset);
    if (relay) {
        plugin->SendNetcodeMessage("Reset");
    }
}

void AutoSplitterComponent::RenderSwitch(const char* label, std::atomic<bool>& value,
                                         const std::string& description) {
    // ImGui writes through a plain bool pointer, so it gets a copy; the atomic is stored only on a
    // click.
    bool on = value;
    if (ImGui::Checkbox(label, &on)) {
        value = on;
        SaveSwitches();
    }
    if (!description.empty()) {
        BeginDisabled(!on);
        ImGui::TextWrapped("%s", description.c_str());
        EndDisabled(!on);
    }
}

void AutoSplitterComponent::SaveSwitches() {
    plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) {
        // Tested inside the queued call, because the function may be empty. The switch was written
        // before the call was queued, so the save finds the new value.
        if (saveSwitches) {
            saveSwitches();
        }
    }));
}

void AutoSplitterComponent::Render() {
    // Practice needs no LiveSplit: the splitter can be switched on without it.
    const bool practising = practice.IsOn();
    const bool usable = liveSplit->IsConnected() || practising;
    practice.RenderSwitch();
    for (const std::string& warning : {GetMissedDecision(), liveSplit->GetPlaceWarning(this)}) {
        if (!warning.empty()) {
            WrappedColoredText(ImVec4(1, 0.4f, 0.4f, 1), warning.c_str());
            VerticalGap();
        }
    }
    if (usable && isEnabled) {
        if (ImGui::Button("Disable Auto Splitter For This Map")) {
            // Switching off needs nothing from the game, so the flag is written here directly;
            // switching on has to load values first and is queued below.
            isEnabled = false;
            SaveSwitches();
        }
        VerticalGap();
        if (practising) {
            practice.RenderPanel(*this);
            VerticalGap();
        }
        // First under the button: what a runner whose timer did not split looks for.
        // Both show the same segment, whatever the game thread does meanwhile.
        const int32_t now = segment;
        RenderLiveView(now);
        VerticalGap();
        const auto ghost = practice.Ghost(mapKey);
        // The pointer is good only while the local ghost lives; MapView::Render drops its own copy
        // before it returns.
        mapView.Render(now, GetSplitCount(), ghost ? &*ghost : nullptr);
        VerticalGap();
        RenderSwitch("Auto Start", isAutoStartEnabled, GetStartDescription());
        ImGui::Spacing();
        RenderSwitch("Auto Split", isAutoSplitEnabled, GetSplitDescription());
        ImGui::Spacing();
        RenderSwitch("Auto Reset", isAutoResetEnabled, GetResetDescription());
        VerticalGap();
    } else if (usable) {
        if (ImGui::Button("Enable Auto Splitter For This Map")) {
            plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) {
                // Both steps share one queued call, so the watched values are loaded before
                // OnEvent starts passing events to the rules.
                OnEnable();
                isEnabled = true;
                if (saveSwitches) {
                    saveSwitches();
                }
            }));
        }
    } else {
        ImGui::Text("Connect to LiveSplit to use the Auto Splitter...");
        ImGui::Spacing();
        const bool connecting = liveSplit->IsConnecting();
        BeginDisabled(connecting);
        if (ImGui::Button(connecting ? "Connecting..." : "Connect", ImVec2(100, 30))) {
            // Captures the manager's pointer instead of this, so the queued call does not depend
            // on the component.
            plugin->gameWrapper->Execute(
                [liveSplit = liveSplit](GameWrapper*) { liveSplit->Connect(); });
        }
        EndDisabled(connecting);
    }
}

// The caller passes the number in, so one drawing cannot mix two segments. With 30 splits, 0 waits
// for the start, 1 to 30 are running segments and 31 is a complete run.
void AutoSplitterComponent::RenderLiveView(int32_t now) {
    const int32_t total = GetSplitCount();
    if (now == 0) {
        ImGui::Text("Waiting for the start (%d split%s).", total, total == 1 ? "" : "s");
        if (startMissed) {
            WrappedColoredText(ImVec4(1, 0.75f, 0.2f, 1),
                               "Reset Map to start a run: this map's start needs a match that "
                               "begins while its auto splitter is enabled.");
        }
        ImGui::TextWrapped("Starts when: %s", DescribeSegmentEnd(0).c_str());
    } else if (now > total) {
        ImGui::Text("Run complete: %d of %d split%s.", total, total, total == 1 ? "" : "s");
    } else {
        ImGui::Text("Segment %d of %d: %s", now, total, GetSegmentName(now).c_str());
        ImGui::TextWrapped("Ends when: %s", DescribeSegmentEnd(now).c_str());
    }
    const std::string last = GetLastDecision();
    ImGui::TextWrapped("Last decision: %s", last.empty() ? "none yet" : last.c_str());
}
