// Every level headless, one benchmark each, so the slowest shows by its
// number. Goals: a frame <= 50 us and a load <= 20 ms in every level, the
// load counting the first frame, which starts the scripts and builds the
// physics of the new scene. While
// frames are timed the bear is moved from checkpoint to checkpoint, safe
// ground by design, so the scripts and shapes along the whole level get their
// turn near it, as in play. The intro does not hold the world still here:
// every timed frame is a frame of play. The last benchmark names the slowest
// level of each kind by its median and its p99.
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/core/engine.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/flow/level_moments.hpp"
#include "game/player/life_script.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float k_frame = 1.0f / 60.0f;
constexpr long k_frames_per_stop = 120;

// The highest median and p99 each level showed, by benchmark, over the
// repetitions of its full run (the library's short trial runs first, whose
// few frames are the ones that build the scene).
struct Tail {
    benchmark::IterationCount iterations = 0;
    double p50 = 0.0;
    double p99 = 0.0;
};
std::map<std::string, std::map<int, Tail>> g_tails;

void keep_tail(benchmark::State& state, const std::string& bench, int level, const std::string& unit) {
    Tail& t = g_tails[bench][level];
    if (state.iterations() < t.iterations) return;
    if (state.iterations() > t.iterations) t = Tail{state.iterations()};
    t.p50 = std::max(t.p50, static_cast<double>(state.counters["p50" + unit]));
    t.p99 = std::max(t.p99, static_cast<double>(state.counters["p99" + unit]));
}

// The start and every checkpoint the level has, in order.
std::vector<engine::Vec3> stops(engine::Scene& scene) {
    std::vector<engine::Vec3> out;
    if (engine::Object* bear = scene.find("Player")) out.push_back(bear->transform().position());
    for (int n = 1; n <= 5; ++n)
        if (engine::Object* cp = scene.find("checkpoint_0" + std::to_string(n)))
            out.push_back(cp->transform().position());
    return out;
}

void LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string name = game::LVL_controller::scene_name_for(level);
    bench::Game g;
    game::level_moments::hold_time = false;
    if (!g.eng->load_scene_now(name)) {
        state.SkipWithError((name + " did not load").c_str());
        return;
    }
    const std::vector<engine::Vec3> at = stops(*g.eng->scene());
    bench::Timings timings;
    long frame = 0;
    for (auto _ : state) {
        if (frame % k_frames_per_stop == 0 && !at.empty()) {
            engine::Vec3 spot = at[static_cast<std::size_t>(frame / k_frames_per_stop) % at.size()];
            spot.y += 1.0f;
            if (engine::Object* bear = g.eng->scene()->find("Player")) bear->transform().set_position(spot);
            game::life_script::Health_int = 5;
        }
        ++frame;
        timings.start();
        g.eng->frame(k_frame);
        timings.stop();
    }
    timings.report(state);
    keep_tail(state, "frame", level, "_us");
}
BENCHMARK(LevelFrame)->DenseRange(1, 18)->Unit(benchmark::kMicrosecond);

void LoadLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string name = game::LVL_controller::scene_name_for(level);
    bench::Game g;
    game::level_moments::hold_time = false;
    bench::Timings timings(bench::Timings::Unit::Milliseconds);
    for (auto _ : state) {
        timings.start();
        const bool loaded = g.eng->load_scene_now(name);
        if (loaded) g.eng->frame(k_frame);
        timings.stop();
        if (!loaded) {
            state.SkipWithError((name + " did not load").c_str());
            return;
        }
    }
    timings.report(state);
    keep_tail(state, "load", level, "_ms");
}
BENCHMARK(LoadLevel)->DenseRange(1, 18)->Unit(benchmark::kMillisecond);

// Times nothing: its label and counters name the slowest level of each kind.
void SlowestLevel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_tails.size());
    std::string label;
    for (const auto& [bench, levels] : g_tails) {
        const auto by_p99 = std::max_element(levels.begin(), levels.end(),
                                             [](const auto& a, const auto& b) { return a.second.p99 < b.second.p99; });
        const auto by_p50 = std::max_element(levels.begin(), levels.end(),
                                             [](const auto& a, const auto& b) { return a.second.p50 < b.second.p50; });
        const bool frame = bench == "frame";
        char text[160];
        std::snprintf(text, sizeof text, "%s%s: median %s %.3g %s, p99 %s %.3g %s", label.empty() ? "" : "; ",
                      bench.c_str(), game::LVL_controller::scene_name_for(by_p50->first).c_str(), by_p50->second.p50,
                      frame ? "us" : "ms", game::LVL_controller::scene_name_for(by_p99->first).c_str(),
                      by_p99->second.p99, frame ? "us" : "ms");
        label += text;
        state.counters["slowest_" + bench + "_p99_level"] = by_p99->first;
        state.counters["slowest_" + bench + "_p50_level"] = by_p50->first;
    }
    state.SetLabel(label);
}
BENCHMARK(SlowestLevel)->Iterations(1);

} // namespace
