//! One overlay frame with the map view open: 100 boxes of a map file and 8 cars, against the
//! same frame without the view. The difference is the view's cost.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchHost.h"
#include "mapfiles/MapFolder.h"
#include "maptools/MapToolsSelectorComponent.h"

namespace {

constexpr int kBoxes = 100;
constexpr int kOtherCars = 7;

// A map file of kBoxes turned boxes round a ring, a split each, loaded into a host with the
// local car and kOtherCars more.
class ViewScene {
  public:
    ViewScene() {
        const auto folder = mapfile::MapFolderIn(bench.home);
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / "bench.cfg", std::ios::binary);
        file << "title \"Bench\"\nkey bench\nsplits " << kBoxes << "\nstart event goal\n";
        for (int i = 0; i < kBoxes; ++i) {
            file << "split segment " << i + 1 << " local_car_in " << (i % 10) * 3000 << " "
                 << (i / 10) * 3000 << " 500 1650 150 1650 " << i * 655 - 32768 << "\n";
        }
        file.close();
        bench.run("speedrun_maptools_reload_maps");
        bench.run("sim_map bench");
        for (int i = 0; i < kOtherCars; ++i) {
            bench.run("sim_player_add " + std::to_string(i + 2) + " P" + std::to_string(i) + " " +
                      std::to_string(i * 2500) + " 9000 17");
        }
        for (auto& [title, component] : bench.plugin->components) {
            if (title == "Map Tools") {
                for (auto& tools : dynamic_cast<MapToolsSelectorComponent&>(*component).mapTools) {
                    if (tools->key == "bench") {
                        view = &tools->autoSplitter->mapView;
                    }
                }
            }
        }

        context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 800);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        if (view == nullptr) {
            return;
        }
        // The view captures the cars only once it has been drawn.
        Frame(kOpen);
        bench.run("sim_tick 2");
    }
    ~ViewScene() { ImGui::DestroyContext(context); }

    enum Mode { kEmpty, kOpen, kClosed };

    void Frame(Mode mode) {
        ImGui::SetCurrentContext(context);
        ImGui::NewFrame();
        ImGui::SetNextWindowSize(ImVec2(560, 700));
        ImGui::Begin("Splitwright");
        if (mode != kEmpty) {
            ImGui::SetNextItemOpen(mode == kOpen);
            view->Render(kBoxes / 2, kBoxes);
        }
        ImGui::End();
        ImGui::Render();
    }

    bench_support::BenchHost bench;
    MapView* view = nullptr;
    ImGuiContext* context = nullptr;
};

void BM_OverlayFrame(benchmark::State& state) {
    static ViewScene scene;
    if (scene.view == nullptr) {
        state.SkipWithError("the bench map did not load");
        return;
    }
    const auto mode = static_cast<ViewScene::Mode>(state.range(0));
    for (auto _ : state) {
        scene.Frame(mode);
    }
    constexpr const char* kLabels[] = {"empty window", "map view open, 100 boxes, 8 cars",
                                       "map view closed"};
    state.SetLabel(kLabels[mode]);
}

BENCHMARK(BM_OverlayFrame)
    ->ArgName("view")
    ->Arg(ViewScene::kEmpty)
    ->Arg(ViewScene::kOpen)
    ->Arg(ViewScene::kClosed)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
