//! The trigger volumes' containment test, and a game tick of a map file's splitter whose rules
//! test many boxes. The whole tick of a built-in map is measured through the real library by
//! plugin_cost_bench.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "BenchHost.h"
#include "autosplitters/OrientedBox.h"
#include "mapfiles/MapFolder.h"
#include "maptools/MapToolsSelectorComponent.h"

namespace {

void BM_OrientedBoxContains(benchmark::State& state) {
    const OrientedBox box({26619, -37756, 12944}, {1650, 150, 1650}, {0, 20480, 0});
    Vector point{26619, -37756, 12944};
    for (auto _ : state) {
        benchmark::DoNotOptimize(box.Contains(point));
        point.X += 0.001f;
    }
}

BENCHMARK(BM_OrientedBoxContains);

constexpr int kSplits = 1000;

// A map file whose run is in segment 1, which `running` boxes end, while `others` boxes end
// the later segments, spread evenly over them. The car stands clear of every box, so each
// tick tests the rules and none holds.
class BoxMap {
  public:
    BoxMap(int running, int others) {
        const auto folder = mapfile::MapFolderIn(bench.home);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / "boxes.cfg", std::ios::binary);
        file << "title \"Boxes\"\nkey boxes\nsplits " << kSplits << "\nstart event goal\n";
        for (int i = 0; i < running + others; ++i) {
            const int segment = i < running ? 1 : 2 + (i - running) % (kSplits - 1);
            file << "split segment " << segment << " local_car_in " << (i % 100) * 1000 + 5000
                 << " " << (i / 100) * 1000 << " 100 600 600 400 " << (i * 611) % 65536 - 32768
                 << "\n";
        }
        file.close();
        bench.run("speedrun_maptools_reload_maps");
        bench.run("sim_map boxes");
        bench.run("sim_car 0 0 17");
        for (auto& [title, component] : bench.plugin->components) {
            if (title != "Map Tools") {
                continue;
            }
            for (auto& tools : dynamic_cast<MapToolsSelectorComponent&>(*component).mapTools) {
                if (tools->key == "boxes") {
                    splitter = tools->autoSplitter.get();
                }
            }
        }
        if (splitter == nullptr) {
            return;
        }
        splitter->OnEnable();
        splitter->isEnabled = true;
        bench.run("sim_tick 2");
        bench.run("sim_goal");
        bench.run("sim_tick 2");
    }

    bench_support::BenchHost bench;
    AutoSplitterComponent* splitter = nullptr;
};

// One game tick of the stand-in host with the map file's splitter on, one car.
void BM_MapFileTick(benchmark::State& state) {
    static std::map<std::pair<int, int>, std::unique_ptr<BoxMap>> maps;
    const auto shape =
        std::make_pair(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // One map at a time: every host shares the bench's folder.
    maps.clear();
    auto& map = maps[shape] = std::make_unique<BoxMap>(shape.first, shape.second);
    if (map->splitter == nullptr || map->splitter->segment != 1) {
        state.SkipWithError("the box map did not load or its run did not start");
        return;
    }
    for (auto _ : state) {
        map->bench.host->tick();
    }
    if (map->splitter->segment != 1) {
        state.SkipWithError("a box held: the tick split");
    }
}

BENCHMARK(BM_MapFileTick)
    ->ArgNames({"running", "others"})
    ->Args({1, 0})
    ->Args({1, 16000})
    ->Args({16000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
