// The map view in the plugin window, read from the pixels the overlay draws: the highlighted box
// follows the run, the picture follows the car, and the wheel zooms without scrolling the window.
#include "autosplitters/MapView.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include "EmbeddedLiveSplit.h"
#include "MapFilesInHost.h"
#include "OverlayInput.h"
#include "kordanehost/Overlay.h"
#include "kordanehost/SoftwareRenderer.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

class MapViewFixture : public testing_support::MapFilesInHost {
  protected:
    void SetUp() override {
        MapFilesInHost::SetUp();
        server = testing_support::StartEmbeddedLiveSplit(*host);
    }
    void TearDown() override { attempt("speedrun_livesplit_disconnect"); }

    void play(const std::string& script) {
        const auto result = host->console().runScriptText(script, "play");
        ASSERT_TRUE(result.ok) << result.error << "\n" << log();
    }
    ImGuiWindow* canvas() {
        for (ImGuiWindow* window : host->overlay().context()->Windows) {
            if (window->Active && std::strstr(window->Name, "/Map_") != nullptr) {
                return window;
            }
        }
        return nullptr;
    }
    // A frame as the overlay draws it, rendered on the CPU.
    emu::Image shot() {
        input.frame();
        ImGuiContext& g = *host->overlay().context();
        unsigned char* atlas = nullptr;
        int width = 0;
        int height = 0;
        g.IO.Fonts->GetTexDataAsRGBA32(&atlas, &width, &height);
        const emu::SoftwareRenderer renderer(atlas, width, height);
        return renderer.render(*ImGui::GetDrawData(), static_cast<int>(g.IO.DisplaySize.x),
                               static_cast<int>(g.IO.DisplaySize.y), IM_COL32(0, 0, 0, 255));
    }
    // Where the view, fitted to its canvas, draws the centre of a box.
    ImVec2 boxCentre(const MapView& view, const SplitVolume& box) {
        const ImGuiWindow* window = canvas();
        const MapViewTransform fitted = MapViewTransform::Fit(
            view.Bounds(), {window->Size.x, window->Size.y}, MapView::kMargin);
        const ViewPoint at = fitted.ToView(
            box.centerX, box.centerY,
            {window->Pos.x + window->Size.x * 0.5f, window->Pos.y + window->Size.y * 0.5f});
        return {at.x, at.y};
    }
    // Whether the highlight's colour is drawn within a few pixels of at.
    static bool highlightedNear(const emu::Image& image, ImVec2 at) {
        for (int y = static_cast<int>(at.y) - 10; y <= static_cast<int>(at.y) + 10; ++y) {
            for (int x = static_cast<int>(at.x) - 10; x <= static_cast<int>(at.x) + 10; ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                    continue;
                }
                const uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                if (pixel[0] == 255 && pixel[1] == 196 && pixel[2] == 40) {
                    return true;
                }
            }
        }
        return false;
    }
    static int differingPixels(const emu::Image& a, const emu::Image& b) {
        int count = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4) {
            count += std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0;
        }
        return count;
    }

    std::unique_ptr<livesplit::LiveSplitServer> server;
    testing_support::OverlayInput input{*host};
};

class MapViewPicture : public MapViewFixture {
  protected:
    void SetUp() override {
        MapViewFixture::SetUp();
        play(
            "livesplit_segments 11\nspeedrun_livesplit_connect\n"
            "expect log Successfully connected\nui_open\n"
            "ui_pick_map \"rings 2\" \"Speed Jump Rings 2\"\nsim_map sjr2\n"
            "sim_kismet displaytimer string 01:07\nsim_tick 2\n"
            "ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map\n"
            "sim_kismet displaytimer string 00:00\nsim_wait 1\nexpect livesplit starttimer\n"
            "sim_car 0 0 3000\nui_click Map Tools/Auto Splitter/Map View\n"
            "ui_click Map Tools/Auto Splitter/Map View/Fit\n");
    }
    // Where the view, fitted to its canvas, draws the centre of the box that ends segment.
    ImVec2 boxCentre(int segment) {
        const MapView& view = map("sjr2").autoSplitter->mapView;
        return MapViewFixture::boxCentre(view, view.Volumes()[segment - 1]);
    }
};

TEST_F(MapViewPicture, TheHighlightFollowsTheRunAndThePictureTheCar) {
    ASSERT_NE(canvas(), nullptr) << "the map view drew no canvas";
    emu::Image before = shot();
    EXPECT_TRUE(highlightedNear(before, boxCentre(1)));
    EXPECT_FALSE(highlightedNear(before, boxCentre(2)));

    // Through the end of section 1: segment 2 waits for the next box.
    play(
        "sim_car -2913 -23904 8240\nsim_tick 2\nexpect livesplit split\nsim_car 0 0 3000\n"
        "sim_tick 2\n");
    const emu::Image split = shot();
    EXPECT_FALSE(highlightedNear(split, boxCentre(1)));
    EXPECT_TRUE(highlightedNear(split, boxCentre(2)));

    play("sim_car 20000 0 3000\nsim_tick 2\n");
    const emu::Image moved = shot();
    EXPECT_GT(differingPixels(split, moved), 20);
}

TEST_F(MapViewPicture, CopyBoxAtCarPutsTheWhereLineOnTheClipboard) {
    play(
        "sim_car 3000 -30000 9000 0 8192 0\nsim_tick 2\n"
        "ui_click Map Tools/Auto Splitter/Map View/Copy Box At Car\n");
    ImGui::SetCurrentContext(host->overlay().context());
    EXPECT_STREQ(ImGui::GetClipboardText(), "local_car_in 3000 -30000 9000 400 400 300 8192");
}

TEST_F(MapViewPicture, TheWheelZoomsEitherWayAndLeavesTheWindowWhereItWas) {
    ImGuiWindow* window = input.window("Splitwright");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(canvas(), nullptr);
    // The window is scrolled down to the view: a wheel that reached it would move it.
    const float scrolled = window->Scroll.y;
    ASSERT_GT(scrolled, 0.0f);
    // Near the canvas's bottom edge too, where a scroll of the canvas's own region in the same
    // frame would move the canvas from under the mouse.
    for (const float down : {0.5f, 0.97f}) {
        for (const float notches : {2.0f, -2.0f}) {
            const emu::Image before = shot();
            input.io().MousePos = ImVec2(canvas()->Pos.x + canvas()->Size.x * 0.5f,
                                         canvas()->Pos.y + canvas()->Size.y * down);
            input.io().MouseWheel = notches;
            input.frame();
            input.io().MouseWheel = 0.0f;
            const emu::Image zoomed = shot();
            EXPECT_EQ(window->Scroll.y, scrolled) << down << " " << notches;
            EXPECT_GT(differingPixels(before, zoomed), 100) << down << " " << notches;
        }
    }
}

TEST_F(MapViewPicture, DraggingPansAndFitPutsItBack) {
    ASSERT_NE(canvas(), nullptr);
    const ImVec2 box = boxCentre(1);
    ASSERT_TRUE(highlightedNear(shot(), box));
    input.io().MousePos = ImVec2(canvas()->Pos.x + canvas()->Size.x * 0.5f,
                                 canvas()->Pos.y + canvas()->Size.y * 0.5f);
    input.io().MouseDown[0] = true;
    input.frame();
    input.io().MousePos.x += 40.0f;
    input.io().MousePos.y += 30.0f;
    input.frame();
    input.io().MouseDown[0] = false;
    const emu::Image dragged = shot();
    EXPECT_FALSE(highlightedNear(dragged, box));
    EXPECT_TRUE(highlightedNear(dragged, ImVec2(box.x + 40.0f, box.y + 30.0f)));

    play("ui_click Map Tools/Auto Splitter/Map View/Fit\n");
    EXPECT_TRUE(highlightedNear(shot(), boxCentre(1)));
}

// A map file far past what one draw list could hold drawn box by box: 5,000 boxes on a grid,
// with checkpoints where some of them stand. Whatever the zoom, the canvas stays within Dear
// ImGui's 16-bit indices (beyond them the host's Render aborts) and the awaited box is drawn.
TEST_F(MapViewFixture, FiveThousandBoxesDrawWithinOneDrawListAtEveryZoom) {
    std::string file = "title \"Crowd\"\nkey crowd\nsplits 1000\nstart event goal\n";
    for (int i = 0; i < 5000; ++i) {
        file += "split segment " + std::to_string(i % 1000 + 1) + " local_car_in " +
                std::to_string((i / 100) * 1000) + " " + std::to_string((i % 100) * 1000) +
                " 100 700 500 400 " + std::to_string((i * 977) % 65536 - 32768) + "\n";
    }
    for (int checkpoint = 1; checkpoint <= 20; ++checkpoint) {
        file += "checkpoint " + std::to_string(checkpoint) + " car " +
                std::to_string(checkpoint * 2000) + " " + std::to_string(checkpoint * 3000) +
                " 17 0 0 0 0\n";
    }
    writeMapFile("crowd.cfg", file);
    play(
        "livesplit_segments 1000\nspeedrun_livesplit_connect\nexpect log Successfully connected\n"
        "speedrun_maptools_reload_maps\nexpect log Map files: loaded 1 map.\nui_open\n"
        "ui_pick_map crowd \"Crowd\"\nsim_map crowd\nsim_car -5000 -5000 17\nsim_tick 2\n"
        "ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map\n"
        "sim_goal\nsim_tick 2\nexpect livesplit starttimer\n"
        "ui_click Map Tools/Auto Splitter/Map View\n"
        "ui_click Map Tools/Auto Splitter/Map View/Fit\n");
    ASSERT_NE(canvas(), nullptr);
    // Box 0 ends segment 1, the running one: the view waits for it.
    const MapView& view = map("crowd").autoSplitter->mapView;
    const SplitVolume& awaited = view.Volumes().at(0);
    ASSERT_EQ(awaited.label, "1");
    // Fitted, then in by steps to a few boxes, out past the fit, and in again.
    float zoom = 0.0f;
    for (const float notches : {0.0f, 2.0f, 2.0f, 3.0f, 4.0f, -20.0f, 11.0f}) {
        input.io().MousePos = ImVec2(canvas()->Pos.x + canvas()->Size.x * 0.25f,
                                     canvas()->Pos.y + canvas()->Size.y * 0.75f);
        input.io().MouseWheel = notches;
        input.frame();
        input.io().MouseWheel = 0.0f;
        zoom += notches;
        const emu::Image image = shot();
        ASSERT_NE(canvas(), nullptr);
        EXPECT_LT(canvas()->DrawList->VtxBuffer.Size, 1 << 16) << zoom;
        EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
        if (zoom == 0.0f) {
            EXPECT_GT(canvas()->DrawList->VtxBuffer.Size, 20000);
            EXPECT_TRUE(highlightedNear(image, boxCentre(view, awaited)));
        }
    }
}

}  // namespace
