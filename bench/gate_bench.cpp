// Level 4 headless with three gates opening by their clips while the main
// camera is in its cut-away, beside the same level standing still. Goal: a
// frame stays <= 50 us.
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/core/engine.hpp"
#include "game/world/Camera_follow_dumper.hpp"
#include "game/world/Gate_open.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using Json = nlohmann::json;

// LVL_04 with gates 2 and 3 beyond its own; null when the level cannot be read.
Json level_four_with_three_gates() {
    std::ifstream in(std::string(BEARBLADE_ASSET_DIR) + "/scenes/LVL_04.json");
    Json level = Json::parse(in, nullptr, false);
    if (level.is_discarded() || !level.contains("objects")) return {};
    for (int number : {2, 3}) {
        level["objects"].push_back({{"name", "Gate" + std::to_string(number)},
                                    {"prefab", "gate"},
                                    {"position", {30.3 + 3.0 * number, 0, 0}},
                                    {"set", {{"", {{"Gate_open", {{"number", number}}}}}}}});
    }
    return level;
}

// Every pass reloads the level (untimed) and, when `opening`, signals the
// three gates and starts the cut-away; then the clip's 1.6 s are timed.
void LevelFourFrame(benchmark::State& state, bool opening) {
    bench::Game g;
    const Json level = level_four_with_three_gates();
    if (level.is_null()) {
        state.SkipWithError("LVL_04 could not be read");
        return;
    }
    constexpr int k_frames_per_pass = 96;
    bench::Timings timings;
    int frame = k_frames_per_pass;
    for (auto _ : state) {
        if (frame == k_frames_per_pass) {
            state.PauseTiming();
            if (!g.eng->load_scene_document("LVL_04", level)) {
                state.SkipWithError("LVL_04 with three gates did not load");
                return;
            }
            g.eng->frame(1.0f / 60.0f);
            for (int number = 1; opening && number <= 3; ++number) {
                game::Gate_open::gate = number;
                game::Gate_open::gate_toopen = true;
                game::Camera_follow_dumper::gate = number;
                game::Camera_follow_dumper::change_cam = true;
                g.eng->frame(1.0f / 60.0f);
            }
            frame = 0;
            state.ResumeTiming();
        }
        ++frame;
        timings.start();
        g.eng->input().begin_frame();
        g.eng->frame(1.0f / 60.0f);
        timings.stop();
    }
    timings.report(state);
}
BENCHMARK_CAPTURE(LevelFourFrame, gates_opening_in_cut_away, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFourFrame, standing_still, false)->Unit(benchmark::kMicrosecond);

} // namespace
