// Every level headless, one benchmark each, so the slowest shows by its
// number. Goals: a frame <= 50 us and a load <= 20 ms in every level, the
// load counting the first frame, which starts the scripts and builds the
// physics of the new scene. While
// frames are timed the bear is moved from checkpoint to checkpoint, safe
// ground by design, so the scripts and shapes along the whole level get their
// turn near it, as in play.
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/core/engine.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/player/life_script.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float k_frame = 1.0f / 60.0f;
constexpr long k_frames_per_stop = 120;

// The start and every checkpoint the level has, in order.
std::vector<engine::Vec3> stops(engine::Scene& scene) {
    std::vector<engine::Vec3> out;
    if (engine::Object* bear = scene.find("Player")) out.push_back(bear->transform().position());
    for (int n = 1; n <= 5; ++n)
        if (engine::Object* cp = scene.find("checkpoint_0" + std::to_string(n))) out.push_back(cp->transform().position());
    return out;
}

void LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string name = game::LVL_controller::scene_name_for(level);
    bench::Game g;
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
}
BENCHMARK(LevelFrame)->DenseRange(1, 18)->Unit(benchmark::kMicrosecond);

void LoadLevel(benchmark::State& state) {
    const std::string name = game::LVL_controller::scene_name_for(static_cast<int>(state.range(0)));
    bench::Game g;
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
}
BENCHMARK(LoadLevel)->DenseRange(1, 18)->Unit(benchmark::kMillisecond);

} // namespace
