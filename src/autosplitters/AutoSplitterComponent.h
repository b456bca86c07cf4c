//! What every map's auto splitter shares: switches, the segment counter, the panel, and
//! turning a map's start, split and reset decisions into LiveSplit commands and relays.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "autosplitters/MapView.h"
#include "components/Lifetime.h"
#include "components/PluginComponentBase.h"

class KismetVariableManager;
class LiveSplitManager;
class PracticeSession;

// Events, OnMapReset, Start, Split and Reset run on the game thread. Render runs in the
// overlay and writes the switches, so they are atomic; every action that touches the game or
// the LiveSplit connection is handed to the game thread.
class AutoSplitterComponent : public PluginComponentBase {
  public:
    // Registers with the kismet store as a reader while enabled.
    explicit AutoSplitterComponent(Splitwright* plugin);
    ~AutoSplitterComponent() override;

    // Passes the event to OnGameEvent while enabled; the map view sees every input report.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;
    void Render() override;

    // The map was reset through its map tools: the run is over (sends "reset" when enabled,
    // connected and Auto Reset is on); never relays.
    virtual void OnMapReset();
    // Called on the game thread just before the splitter is switched on: a map loads the
    // level-script values its rules compare against, so old values do not count as changes.
    virtual void OnEnable();
    // The map's rules; called only while enabled.
    virtual void OnGameEvent(const std::string& eventName, bool isPost, void* params) = 0;
    virtual std::string GetStartDescription();
    virtual std::string GetSplitDescription();
    virtual std::string GetResetDescription();
    // For the live view: the number of splits of a whole run, and what ends the given segment
    // (segment 0: what starts the run), in one line. Any thread: both read only constant data.
    virtual int32_t GetSplitCount() const = 0;
    virtual std::string DescribeSegmentEnd(int32_t segment) const = 0;
    // The name a runner gives the segment in LiveSplit (1 to GetSplitCount()); "Split N" unless
    // the map names it. Any thread: reads only constant data.
    virtual std::string GetSegmentName(int32_t segment) const;

    // Each moves the counter whether or not LiveSplit hears of it; relay sends the word to
    // the other players whatever the switches and the connection. While practice is on, an
    // enabled splitter's decisions go to the practice timer alone: LiveSplit and the other
    // players hear nothing.
    void Start(bool relay);
    void Split(bool relay);
    void Reset(bool relay);

    LiveSplitManager* liveSplit;
    KismetVariableManager* kismet;
    std::atomic<bool> isEnabled{false};
    std::atomic<bool> isAutoStartEnabled{true};
    std::atomic<bool> isAutoSplitEnabled{true};
    std::atomic<bool> isAutoResetEnabled{true};
    // 0: no run; n: segment n running; one more than the map's splits once it is complete.
    // Changed on the game thread, shown by the overlay.
    std::atomic<int32_t> segment{0};
    // The map's title, for the lines about decisions LiveSplit did not hear, and its key. Set
    // once by the map's tools before the splitter is used.
    std::string mapTitle;
    std::string mapKey;
    // Set once by the map chooser before the panel is drawn: saves the four switches above as
    // the host's settings. Called on the game thread after the panel changed one; may be empty.
    std::function<void()> saveSwitches;
    // Set by a map whose start rule needs a match that begins while the splitter is enabled
    // (game thread): it was enabled too late in this one, and the panel says how to start.
    std::atomic<bool> startMissed{false};

    // The picture of what the rules test. A splitter that tests boxes gives them in its
    // constructor, the map's tools give the checkpoints in theirs.
    MapView mapView;

    // What the splitter decided while LiveSplit was not connected, since the run started;
    // empty when nothing was lost. Any thread.
    std::string GetMissedDecision() const;
    // The last start, split or reset with the game time it was made at, e.g. "split at segment
    // 3 (12.342 s, tick 1481)"; empty before the first. Any thread.
    std::string GetLastDecision() const;

  private:
    bool Practising() const;
    // Sends the decision when enabled and its switch is on; while LiveSplit is not connected,
    // says instead that it was not sent. Nothing is kept to send later: a late split would
    // carry the wrong time.
    void Decide(const char* what, int32_t atSegment, bool switchOn,
                void (LiveSplitManager::*send)());
    // " at segment N", or " after the complete run" once the last segment has ended.
    std::string At(int32_t atSegment) const;
    void RenderSwitch(const char* label, std::atomic<bool>& value, const std::string& description);
    // Hands saveSwitches to the game thread.
    void SaveSwitches();
    // Segment out of the total, what ends it, and the last decision.
    void RenderLiveView(int32_t now);

    int kismetReader;
    PracticeSession& practice;

    mutable std::mutex decisionMutex;
    std::string missedDecision;
    std::string lastDecision;

    Lifetime lifetime;
};
