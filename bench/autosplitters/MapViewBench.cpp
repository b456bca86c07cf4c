//! One overlay frame with the map view open: 100 or 5,000 boxes of a map file and 8 cars,
//! against the same frame without the view. The difference is the view's cost.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchHost.h"
#include "mapfiles/MapFolder.h"
#include "maptools/MapToolsSelectorComponent.h"

namespace {

constexpr int kOtherCars = 7;

// A map file of `boxes` turned boxes on a grid, a split each (segments 1 to 1000 over and
// over), loaded into a host with the local car and kOtherCars more.
class ViewScene {
  public:
    explicit ViewScene(int boxes) : boxes(boxes) {
        const auto folder = mapfile::MapFolderIn(bench.home);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / "bench.cfg", std::ios::binary);
        const int splits = std::min(boxes, 1000);
        file << "title \"Bench\"\nkey bench\nsplits " << splits << "\nstart event goal\n";
        const int columns = static_cast<int>(std::ceil(std::sqrt(boxes)));
        for (int i = 0; i < boxes; ++i) {
            file << "split segment " << i % splits + 1 << " local_car_in " << (i % columns) * 3000
                 << " " << (i / columns) * 3000 << " 500 1650 150 1650 "
                 << (i * 655) % 65536 - 32768 << "\n";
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
            view->Render(std::min(boxes, 1000) / 2, std::min(boxes, 1000));
        }
        ImGui::End();
        ImGui::Render();
    }

    const int boxes;
    bench_support::BenchHost bench;
    MapView* view = nullptr;
    ImGuiContext* context = nullptr;
};

void BM_OverlayFrame(benchmark::State& state) {
    const auto boxes = static_cast<int>(state.range(1));
    // One scene at a time: every host shares the bench's folder.
    static std::unique_ptr<ViewScene> scene;
    if (!scene || scene->boxes != boxes) {
        scene.reset();
        scene = std::make_unique<ViewScene>(boxes);
    }
    if (scene->view == nullptr) {
        state.SkipWithError("the bench map did not load");
        return;
    }
    const auto mode = static_cast<ViewScene::Mode>(state.range(0));
    for (auto _ : state) {
        scene->Frame(mode);
    }
    constexpr const char* kLabels[] = {"empty window", "map view open", "map view closed"};
    state.SetLabel(std::string(kLabels[mode]) + ", " + std::to_string(boxes) + " boxes, 8 cars");
}

BENCHMARK(BM_OverlayFrame)
    ->ArgNames({"view", "boxes"})
    ->Args({ViewScene::kEmpty, 100})
    ->Args({ViewScene::kOpen, 100})
    ->Args({ViewScene::kClosed, 100})
    ->Args({ViewScene::kOpen, 5000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
