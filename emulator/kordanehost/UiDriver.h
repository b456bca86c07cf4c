//! Drives a plugin window as a person does: mouse and keyboard through Dear ImGui's input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Console.h"

struct ImGuiWindow;
struct ImRect;

namespace emu {

class Host;

// Game thread. Every action is input over real frames (with the game ticks between them), so
// a disabled item stays inert exactly as it does for a person and the actions a panel
// queued have run when a call returns. Items are named by a path of labels, the tab first:
// "Map Tools/Auto Splitter/Enable Auto Splitter For This Map". A label names an item, a
// tree node or another ID scope; child regions are searched without being named.
class UiDriver {
  public:
    UiDriver(Host& host, std::string menuName);

    CommandResult open();
    CommandResult close();
    CommandResult selectTab(const std::string& title);
    // Logs one "tab: TITLE" line per tab of the plugin window, in order.
    CommandResult listTabs();
    // Presses a button, radio button, selectable, tab or tree node.
    CommandResult click(const std::string& path);
    CommandResult check(const std::string& path, bool on);
    // Types into a text or number field (one value a component for multi-field inputs) and,
    // with pressEnter, commits with Enter. Without Enter the field keeps the focus.
    CommandResult type(const std::string& path, const std::vector<std::string>& values,
                       bool pressEnter);
    // Opens the combo at path, types filter into its search field and picks the row title.
    CommandResult pickFromSearchableCombo(const std::string& path, const std::string& filter,
                                          const std::string& title);
    CommandResult screenshot(const std::string& file);
    // Whether the plugin window draws text (a label, a value, a line of text) within a couple
    // of seconds of frames, without ticks between them; the failure shows what it drew.
    CommandResult expectText(const std::string& text);

    // One overlay frame with the game ticks that lead to it.
    void frame();

  private:
    struct Target {
        ImGuiWindow* window;
        std::uint32_t id;
        float x0, y0, x1, y1;
    };

    // Where the last label of a path is hashed: the window it is drawn in and the ID seed.
    struct Scope {
        ImGuiWindow* window;
        std::uint32_t seed;
        std::string label;
    };
    using IdFromSeed = std::function<std::uint32_t(std::uint32_t seed)>;

    std::optional<Scope> resolve(const std::string& path, std::string* error);
    std::optional<Target> locate(const std::string& path, std::string* error);
    // Whether an item with that ID was submitted in the window this frame, and where.
    std::optional<Target> locateId(ImGuiWindow* window, std::uint32_t id);
    // The ID of an item labelled label drawn in the window under a scope the path cannot
    // name, found by hovering the window's rows.
    std::optional<std::uint32_t> findUnderUnknownScope(ImGuiWindow* window,
                                                       const std::string& label);
    // The window first, then its child regions, each with its own seed.
    std::optional<Target> findInWindowTree(ImGuiWindow* window, std::uint32_t seed,
                                           const IdFromSeed& idFromSeed);
    ImGuiWindow* pluginWindow(std::string* error);
    CommandResult ensureTab(const std::string& title);
    // Scrolls the target into view, then moves the mouse over it; fails when it is disabled
    // or covered.
    CommandResult hover(Target& target, const std::string& path);
    CommandResult scrollIntoView(Target& target, const std::string& path);
    // Hovers the target, then presses and releases the mouse on its middle.
    CommandResult clickOn(Target& target, const std::string& name);
    void pressMouse(float x, float y);
    void pressKey(int key, bool ctrl = false);
    bool checkboxIsOn(const Target& target);

    Host& host_;
    std::string menuName_;
    double lastClickTime_ = -1.0;
};

void addUiCommands(Console& console, UiDriver& driver);

}  // namespace emu
