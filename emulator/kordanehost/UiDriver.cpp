#include "UiDriver.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <sstream>

#include "Host.h"
#include "Overlay.h"
#include "PathText.h"
#include "SoftwareRenderer.h"
#include "WaitFor.h"

namespace emu {
namespace {

constexpr int kSettleFrames = 3;
constexpr const char* kTabBarId = "MainTabBar";
constexpr ImU32 kGameBackground = IM_COL32(34, 44, 58, 255);

std::string notDrawn(const std::string& path) {
    return "\"" + path + "\" was not drawn (is its tree node open and its tab right?)";
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/')) {
        parts.push_back(part);
    }
    return parts;
}

// The host's context, made current for this library's Dear ImGui. Only the host's own code
// runs this copy of Dear ImGui, so it stays current across the frames a command draws.
ImGuiContext& use(Host& host) {
    ImGui::SetCurrentContext(host.overlay().context());
    return *host.overlay().context();
}

// Where the wheel scrolls window itself: its middle, unless a scrollable child window (a list
// in a frame) lies there and would take the wheel instead; then a point of its left margin
// that no child covers.
ImVec2 wheelPoint(ImGuiContext& g, ImGuiWindow* window) {
    const ImRect clip = window->InnerClipRect;
    const auto overChild = [&](ImVec2 point) {
        for (ImGuiWindow* other : g.Windows) {
            if (other->ParentWindow == window && other->Active && other->Rect().Contains(point)) {
                return true;
            }
        }
        return false;
    };
    if (!overChild(clip.GetCenter())) {
        return clip.GetCenter();
    }
    for (float y = clip.Min.y + 1.0f; y < clip.Max.y; y += 4.0f) {
        const ImVec2 point(clip.Min.x + 2.0f, y);
        if (!overChild(point)) {
            return point;
        }
    }
    return clip.GetCenter();
}

ImGuiID hashLabel(const std::string& label, ImGuiID seed) {
    return ImHashStr(label.c_str(), 0, seed);
}

ImGuiID hashInt(int value, ImGuiID seed) {
    return ImHashData(&value, sizeof value, seed);
}

}  // namespace

UiDriver::UiDriver(Host& host, std::string menuName) : host_(host), menuName_(std::move(menuName)) {
    ImGuiIO& io = use(host_).IO;
    // Dear ImGui 1.86 reads keys through this map; without it Enter is never seen.
    for (int key = 0; key < ImGuiKey_COUNT; ++key) {
        io.KeyMap[key] = key;
    }
}

void UiDriver::frame() {
    Overlay& overlay = host_.overlay();
    const auto before = overlay.frameCount();
    if (host_.framesOnGameThread()) {
        while (overlay.frameCount() == before) {
            host_.tick();
        }
    } else {
        host_.tick();
        host_.tick();
        host_.drawFrame();
    }
    // What the frame's panels handed to the game thread has run when the frame is done.
    host_.runQueued();
}

ImGuiWindow* UiDriver::pluginWindow(std::string* error) {
    if (!host_.isWindowOpen(menuName_)) {
        *error = "the plugin window is not open (ui_open opens it)";
        return nullptr;
    }
    const std::string title = host_.windowTitle(menuName_);
    ImGuiWindow* window = ImGui::FindWindowByName(title.c_str());
    if (window == nullptr || !window->WasActive) {
        // Opened by the host (togglemenu, a key) with no frame drawn since: the frames ui_open
        // would have drawn come now, as a person sees the window once it has been drawn.
        for (int i = 0; i < kSettleFrames; ++i) {
            frame();
        }
        window = ImGui::FindWindowByName(title.c_str());
    }
    if (window == nullptr || !window->WasActive) {
        *error = "the plugin window was not drawn";
        return nullptr;
    }
    return window;
}

CommandResult UiDriver::open() {
    return host_.withFrameLock([&] {
        if (host_.windowTitle(menuName_).empty()) {
            return CommandResult::failure("no plugin window named " + menuName_);
        }
        host_.setWindowOpen(menuName_, true);
        for (int i = 0; i < kSettleFrames; ++i) {
            frame();
        }
        return CommandResult::success();
    });
}

CommandResult UiDriver::close() {
    return host_.withFrameLock([&] {
        host_.setWindowOpen(menuName_, false);
        frame();
        return CommandResult::success();
    });
}

std::optional<UiDriver::Target> UiDriver::locateId(ImGuiWindow* window, ImGuiID id) {
    // The navigation state lives in the shared context: an item whose ID is the nav ID
    // records its rectangle there when it is submitted, whichever copy of Dear ImGui draws it.
    ImGuiContext& g = use(host_);
    g.NavWindow = window;
    g.NavId = id;
    g.NavLayer = ImGuiNavLayer_Main;
    g.NavIdIsAlive = false;
    g.NavDisableHighlight = true;
    frame();
    if (!g.NavIdIsAlive || g.NavId != id || g.NavWindow == nullptr) {
        return std::nullopt;
    }
    ImGuiWindow* drawnIn = g.NavWindow;
    const ImRect rect = ImGui::WindowRectRelToAbs(drawnIn, drawnIn->NavRectRel[ImGuiNavLayer_Main]);
    return Target{drawnIn, id, rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y};
}

std::optional<UiDriver::Target> UiDriver::findInWindowTree(ImGuiWindow* window, ImGuiID seed,
                                                           const IdFromSeed& idFromSeed) {
    if (auto found = locateId(window, idFromSeed(seed))) {
        return found;
    }
    // Child regions start their own ID stack; look inside the ones this window holds.
    ImGuiContext& g = use(host_);
    std::vector<ImGuiWindow*> children;
    for (ImGuiWindow* candidate : g.Windows) {
        if (candidate->ParentWindow == window &&
            (candidate->Flags & ImGuiWindowFlags_ChildWindow) && candidate->WasActive &&
            !(candidate->Flags & ImGuiWindowFlags_Popup)) {
            children.push_back(candidate);
        }
    }
    for (ImGuiWindow* child : children) {
        if (auto found = findInWindowTree(child, child->ID, idFromSeed)) {
            return found;
        }
    }
    return std::nullopt;
}

CommandResult UiDriver::ensureTab(const std::string& title) {
    std::string error;
    ImGuiWindow* window = pluginWindow(&error);
    if (window == nullptr) {
        return CommandResult::failure(error);
    }
    ImGuiContext& g = use(host_);
    const ImGuiID barId = hashLabel(kTabBarId, window->ID);
    const ImGuiID tabId = hashLabel(title, barId);
    ImGuiTabBar* bar = g.TabBars.GetByKey(barId);
    if (bar == nullptr || ImGui::TabBarFindTabByID(bar, tabId) == nullptr) {
        return CommandResult::failure("no tab \"" + title + "\" in the plugin window");
    }
    if (bar->SelectedTabId == tabId) {
        return CommandResult::success();
    }
    auto target = locateId(window, tabId);
    if (!target) {
        return CommandResult::failure("tab \"" + title + "\" was not drawn");
    }
    if (auto pressed = clickOn(*target, title); !pressed.ok) {
        return pressed;
    }
    // A tab's contents appear in the frame after it is selected.
    frame();
    return CommandResult::success();
}

CommandResult UiDriver::listTabs() {
    return host_.withFrameLock([&] {
        std::string error;
        ImGuiWindow* window = pluginWindow(&error);
        if (window == nullptr) {
            return CommandResult::failure(error);
        }
        ImGuiTabBar* bar = use(host_).TabBars.GetByKey(hashLabel(kTabBarId, window->ID));
        if (bar != nullptr) {
            for (ImGuiTabItem& tab : bar->Tabs) {
                host_.log().write(std::string("tab: ") + bar->GetTabName(&tab));
            }
        }
        return CommandResult::success();
    });
}

CommandResult UiDriver::selectTab(const std::string& title) {
    return host_.withFrameLock([&] { return ensureTab(title); });
}

std::optional<UiDriver::Scope> UiDriver::resolve(const std::string& path, std::string* error) {
    const auto parts = splitPath(path);
    if (parts.size() < 2) {
        *error = "a path names the tab and then the item, e.g. \"LiveSplit Controls/Connect\"";
        return std::nullopt;
    }
    if (auto selected = ensureTab(parts[0]); !selected.ok) {
        *error = selected.error;
        return std::nullopt;
    }
    ImGuiWindow* window = pluginWindow(error);
    if (window == nullptr) {
        return std::nullopt;
    }
    ImGuiID seed = hashLabel(parts[0], hashLabel(kTabBarId, window->ID));
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        // An intermediate label is an ID scope: a tree node that is open, a pushed ID, or a
        // child region, which starts its own window.
        const ImGuiID scope = hashLabel(parts[i], seed);
        ImGuiWindow* child = nullptr;
        for (ImGuiWindow* candidate : use(host_).Windows) {
            if (candidate->ParentWindow == window && candidate->ChildId == scope &&
                candidate->WasActive) {
                child = candidate;
            }
        }
        if (child != nullptr) {
            window = child;
            seed = child->ID;
        } else if (locateId(window, scope)) {
            seed = scope;
        } else if (auto found = findUnderUnknownScope(window, parts[i])) {
            // A tree node inside an ID scope that no label names (a pushed pointer).
            seed = *found;
        } else {
            seed = scope;
        }
    }
    return Scope{window, seed, parts.back()};
}

std::optional<UiDriver::Target> UiDriver::locate(const std::string& path, std::string* error) {
    auto scope = resolve(path, error);
    if (!scope) {
        return std::nullopt;
    }
    const std::string label = scope->label;
    if (auto target = findInWindowTree(scope->window, scope->seed,
                                       [&](ImGuiID seed) { return hashLabel(label, seed); })) {
        return target;
    }
    *error = notDrawn(path);
    return std::nullopt;
}

CommandResult UiDriver::scrollIntoView(Target& target, const std::string& path) {
    constexpr int kMaxWheelSteps = 200;
    for (int step = 0; step < kMaxWheelSteps; ++step) {
        ImGuiContext& g = use(host_);
        const ImRect clip = target.window->InnerClipRect;
        const float middle = (target.y0 + target.y1) * 0.5f;
        if (middle >= clip.Min.y && middle <= clip.Max.y) {
            return CommandResult::success();
        }
        // The wheel scrolls the window under the mouse, as it does for a person.
        g.IO.MousePos = wheelPoint(g, target.window);
        g.IO.MouseWheel = middle < clip.Min.y ? 1.0f : -1.0f;
        frame();
        use(host_).IO.MouseWheel = 0.0f;
        auto moved = locateId(target.window, target.id);
        if (!moved) {
            return CommandResult::failure(notDrawn(path));
        }
        target = *moved;
    }
    return CommandResult::failure("\"" + path + "\" cannot be scrolled into view");
}

std::optional<std::uint32_t> UiDriver::findUnderUnknownScope(ImGuiWindow* window,
                                                             const std::string& label) {
    // Hovers the window row by row; for each item under the mouse, Dear ImGui's stack tool
    // reports the ID stack it was submitted with, whose top is the seed of its label.
    ImGuiContext& g = use(host_);
    const ImRect area = window->InnerClipRect;
    const float step = g.FontSize * 0.5f;
    std::vector<ImGuiID> seen;
    for (float y = area.Min.y + 1.0f; y < area.Max.y; y += step) {
        use(host_).IO.MousePos = ImVec2(area.Min.x + g.FontSize * 1.5f, y);
        frame();
        const ImGuiID hovered = use(host_).HoveredId;
        if (hovered == 0 || std::find(seen.begin(), seen.end(), hovered) != seen.end()) {
            continue;
        }
        seen.push_back(hovered);
        ImGuiStackTool& tool = use(host_).DebugStackTool;
        tool.LastActiveFrame = use(host_).FrameCount;
        frame();
        const ImGuiStackTool& result = use(host_).DebugStackTool;
        if (result.QueryId == hovered && result.Results.Size >= 2 &&
            ImHashStr(label.c_str(), 0, result.Results[result.Results.Size - 2].ID) == hovered) {
            return hovered;
        }
    }
    return std::nullopt;
}

CommandResult UiDriver::hover(Target& target, const std::string& path) {
    if (auto scrolled = scrollIntoView(target, path); !scrolled.ok) {
        return scrolled;
    }
    ImGuiContext& g = use(host_);
    g.IO.MousePos = ImVec2((target.x0 + target.x1) * 0.5f, (target.y0 + target.y1) * 0.5f);
    // Items that allow overlap (tabs) count as hovered only when the previous frame agreed.
    frame();
    frame();
    if (g.HoveredId == target.id && g.HoveredIdDisabled) {
        return CommandResult::failure("\"" + path + "\" is disabled");
    }
    // A text field that has the keyboard keeps other items from being hovered; a click
    // elsewhere first releases it, as it does for a person.
    const bool textFieldActive = g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
    if (g.HoveredId != target.id && !textFieldActive) {
        return CommandResult::failure("\"" + path + "\" cannot be reached with the mouse");
    }
    return CommandResult::success();
}

CommandResult UiDriver::clickOn(Target& target, const std::string& name) {
    if (auto hovered = hover(target, name); !hovered.ok) {
        return hovered;
    }
    pressMouse((target.x0 + target.x1) * 0.5f, (target.y0 + target.y1) * 0.5f);
    return CommandResult::success();
}

void UiDriver::pressMouse(float x, float y) {
    ImGuiContext& g = use(host_);
    // Two clicks on one spot in quick succession would be a double click.
    while (lastClickTime_ >= 0 && g.Time - lastClickTime_ < g.IO.MouseDoubleClickTime * 1.5) {
        frame();
    }
    g.IO.MousePos = ImVec2(x, y);
    g.IO.MouseDown[0] = true;
    frame();
    g.IO.MouseDown[0] = false;
    lastClickTime_ = g.Time;
    frame();
}

void UiDriver::pressKey(int key, bool ctrl) {
    ImGuiIO& io = use(host_).IO;
    io.KeyCtrl = ctrl;
    io.KeysDown[io.KeyMap[key]] = true;
    frame();
    io.KeysDown[io.KeyMap[key]] = false;
    io.KeyCtrl = false;
    frame();
}

CommandResult UiDriver::click(const std::string& path) {
    return host_.withFrameLock([&] {
        std::string error;
        auto target = locate(path, &error);
        if (!target) {
            return CommandResult::failure(error);
        }
        if (auto pressed = clickOn(*target, path); !pressed.ok) {
            return pressed;
        }
        return CommandResult::success();
    });
}

bool UiDriver::checkboxIsOn(const Target& target) {
    ImGuiContext& g = use(host_);
    const float square = g.FontSize + g.Style.FramePadding.y * 2.0f;
    // The check mark is the only thing drawn in the box in exactly this colour (the hovered
    // frame shares its hue at a lower alpha).
    const ImU32 mark = ImGui::GetColorU32(ImGuiCol_CheckMark);
    const ImDrawList* list = target.window->DrawList;
    for (const ImDrawVert& vertex : list->VtxBuffer) {
        if (vertex.pos.x >= target.x0 && vertex.pos.x <= target.x0 + square &&
            vertex.pos.y >= target.y0 && vertex.pos.y <= target.y0 + square && vertex.col == mark) {
            return true;
        }
    }
    return false;
}

CommandResult UiDriver::check(const std::string& path, bool on) {
    return host_.withFrameLock([&] {
        std::string error;
        auto target = locate(path, &error);
        if (!target) {
            return CommandResult::failure(error);
        }
        if (auto hovered = hover(*target, path); !hovered.ok) {
            return hovered;
        }
        if (checkboxIsOn(*target) == on) {
            return CommandResult::success();
        }
        pressMouse((target->x0 + target->x1) * 0.5f, (target->y0 + target->y1) * 0.5f);
        frame();
        if (checkboxIsOn(*target) != on) {
            return CommandResult::failure("\"" + path + "\" did not change");
        }
        return CommandResult::success();
    });
}

CommandResult UiDriver::type(const std::string& path, const std::vector<std::string>& values,
                             bool pressEnter) {
    return host_.withFrameLock([&] {
        std::string error;
        auto scope = resolve(path, &error);
        if (!scope) {
            return CommandResult::failure(error);
        }
        // A number field with step buttons, or each of several fields, keeps its text field
        // one or two ID scopes under its label.
        std::vector<Target> fields;
        const std::string label = scope->label;
        const int count = static_cast<int>(values.size());
        for (int i = 0; i < count; ++i) {
            auto field = findInWindowTree(scope->window, scope->seed, [&](ImGuiID seed) {
                return ImHashStr("", 0, hashInt(i, hashLabel(label, seed)));
            });
            if (count == 1 && !field) {
                field = findInWindowTree(scope->window, scope->seed, [&](ImGuiID seed) {
                    return ImHashStr("", 0, hashLabel(label, seed));
                });
            }
            if (count == 1 && !field) {
                field = findInWindowTree(scope->window, scope->seed,
                                         [&](ImGuiID seed) { return hashLabel(label, seed); });
            }
            if (!field) {
                return CommandResult::failure(count == 1 ? notDrawn(path)
                                                         : notDrawn(path) + " with " +
                                                               std::to_string(count) + " fields");
            }
            fields.push_back(*field);
        }
        ImGuiContext& g = use(host_);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (auto pressed = clickOn(fields[i], path); !pressed.ok) {
                return pressed;
            }
            if (g.ActiveId != fields[i].id) {
                return CommandResult::failure("\"" + path + "\" is not a text field");
            }
            pressKey(ImGuiKey_A, true);
            use(host_).IO.AddInputCharactersUTF8(values[i].c_str());
            frame();
            if (pressEnter) {
                pressKey(ImGuiKey_Enter);
            }
        }
        return CommandResult::success();
    });
}

CommandResult UiDriver::pickFromSearchableCombo(const std::string& path, const std::string& filter,
                                                const std::string& title) {
    return host_.withFrameLock([&] {
        std::string error;
        auto combo = locate(path, &error);
        if (!combo) {
            return CommandResult::failure(error);
        }
        if (auto pressed = clickOn(*combo, path); !pressed.ok) {
            return pressed;
        }
        ImGuiContext& g = use(host_);
        if (g.OpenPopupStack.Size == 0) {
            return CommandResult::failure("\"" + path + "\" did not open a list");
        }
        g.IO.AddInputCharactersUTF8(filter.c_str());
        frame();
        // The list is a popup window; its rows push their index as ID, and each row's own ID
        // is its text after "##", so that the text is not read as a label.
        ImGuiWindow* popup = g.NavWindow;
        for (ImGuiWindow* candidate : use(host_).Windows) {
            if ((candidate->Flags & ImGuiWindowFlags_Popup) && candidate->WasActive) {
                popup = candidate;
            }
        }
        if (popup == nullptr) {
            return CommandResult::failure("\"" + path + "\" shows no list");
        }
        for (int index = 0; index < 256; ++index) {
            const ImGuiID rowScope = hashInt(index, popup->ID);
            if (auto row = locateId(popup, hashLabel("##" + title, rowScope))) {
                if (auto pressed = clickOn(*row, title); !pressed.ok) {
                    return pressed;
                }
                return CommandResult::success();
            }
        }
        return CommandResult::failure("the list of \"" + path + "\" filtered by \"" + filter +
                                      "\" shows no \"" + title + "\"");
    });
}

CommandResult UiDriver::expectText(const std::string& text) {
    std::string drawn;
    if (waitFor([&] {
            drawn = host_.drawFrameReadingText();
            return drawn.find(text) != std::string::npos;
        })) {
        return CommandResult::success();
    }
    return CommandResult::failure("expect ui_text: the window does not show \"" + text +
                                  "\"; it shows:\n" + drawn);
}

CommandResult UiDriver::screenshot(const std::string& file) {
    if (auto shown = host_.overlay().requestScreenshot(file)) {
        if (shown->wait_for(std::chrono::seconds(5)) != std::future_status::ready ||
            !shown->get()) {
            return CommandResult::failure("cannot write " + file + " from the window");
        }
        host_.log().write("Wrote " + file);
        return CommandResult::success();
    }
    return host_.withFrameLock([&] {
        // What the overlay shows now: a frame after everything done so far.
        frame();
        ImGuiContext& g = use(host_);
        ImDrawData* data = ImGui::GetDrawData();
        if (data == nullptr || !data->Valid) {
            return CommandResult::failure("no frame has been drawn yet");
        }
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        g.IO.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        SoftwareRenderer renderer(pixels, width, height);
        const Image image = renderer.render(*data, static_cast<int>(g.IO.DisplaySize.x),
                                            static_cast<int>(g.IO.DisplaySize.y), kGameBackground);
        if (auto failed = writePng(image, pathFromText(file)); !failed.empty()) {
            return CommandResult::failure(failed);
        }
        host_.log().write("Wrote " + file);
        return CommandResult::success();
    });
}

}  // namespace emu
