// Carriers at work, headless. Goal: a frame of level 5 with two lifts (the
// bear riding one), both flying rugs and three gates moving at once stays
// <= 50 us, beside a frame of LVL_01 in the same run.
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "game/world/LIFT.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using Json = nlohmann::json;

// Every carrier's clip runs for at least this long after its trigger.
constexpr int k_frames_moving = 200;

Json level(const std::string& name) {
    std::ifstream in(std::string(BEARBLADE_ASSET_DIR) + "/scenes/" + name + ".json");
    Json j = Json::parse(in, nullptr, false);
    return j.is_discarded() || !j.contains("objects") ? Json() : j;
}

Json carrier_level() {
    Json j = level("LVL_05");
    if (j.is_null()) return j;
    j["objects"].push_back({{"name", "Lifts"}, {"prefab", "lifts"}, {"position", {20, 0, 0}}});
    for (int i = 0; i < 3; ++i)
        j["objects"].push_back(
            {{"name", "Gate" + std::to_string(i + 1)}, {"prefab", "gate"}, {"position", {30 + 4 * i, 0, 0}}});
    return j;
}

void trigger(engine::Scene& scene, const char* path, const char* name) {
    if (engine::Object* o = scene.find(path))
        if (auto* anim = o->get<engine::Animator>()) anim->set_trigger(name);
}

// Loaded afresh (untimed) whenever the clips have had their run, then every
// carrier set off at once.
bool set_off(bench::Game& g, const Json& doc) {
    if (!g.eng->load_scene_document("BENCH", doc)) return false;
    engine::Scene& scene = *g.eng->scene();
    g.eng->frame(1.0f / 60.0f);
    if (engine::Object* rug2 = scene.find("Rugs/Rug2")) rug2->set_active(true);
    if (engine::Object* rug1 = scene.find("Rugs/Rug1")) rug1->set_active(true);
    for (const char* rug : {"Rugs/Rug1", "Rugs/Rug2"}) trigger(scene, rug, "go_train");
    trigger(scene, "Lifts", "LIFT_RUN");
    trigger(scene, "Lifts", "LIFT_RUN2");
    for (const char* gate : {"Gate1", "Gate2", "Gate3"}) trigger(scene, gate, "open");
    game::LIFT::player_onlift1 = true;
    return true;
}

void FrameWithCarriersMoving(benchmark::State& state) {
    bench::Game g;
    const Json doc = carrier_level();
    if (doc.is_null() || !set_off(g, doc)) {
        state.SkipWithError("the carrier level did not load");
        return;
    }
    bench::Timings timings;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % k_frames_moving == 0) {
            state.PauseTiming();
            set_off(g, doc);
            state.ResumeTiming();
        }
        // The first frames of a scene build its physics; the load benchmarks
        // count those.
        if (frame % k_frames_moving < 5) {
            state.PauseTiming();
            g.eng->frame(1.0f / 60.0f);
            state.ResumeTiming();
            continue;
        }
        timings.start();
        g.eng->frame(1.0f / 60.0f);
        timings.stop();
    }
    timings.report(state);
}
BENCHMARK(FrameWithCarriersMoving)->Unit(benchmark::kMicrosecond);

void FrameOfLevelOne(benchmark::State& state) {
    bench::Game g;
    const Json doc = level("LVL_01");
    if (doc.is_null() || !g.eng->load_scene_document("LVL_01", doc)) {
        state.SkipWithError("LVL_01 did not load");
        return;
    }
    bench::Timings timings;
    for (auto _ : state) {
        timings.start();
        g.eng->frame(1.0f / 60.0f);
        timings.stop();
    }
    timings.report(state);
}
BENCHMARK(FrameOfLevelOne)->Unit(benchmark::kMicrosecond);

} // namespace
