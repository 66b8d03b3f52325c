// Clips at play, headless. Goals: a frame of 200 animated objects (limbs
// swinging, a bob, a colour, a footstep event, cross-fades between idle and
// walk all the time) <= 200 us; a frame of LVL_01 with the bear running and
// its clips playing <= 50 us, beside the same frame with the clips taken out.
#include "bench/bench_game.hpp"
#include "bench/timings.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/script.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// What a footstep event costs at the least.
class Footsteps final : public engine::Script {
public:
    void step() { ++count; }
    long count = 0;
};

// Idle and walk over five parts, faded into each other on "Speed".
const char* k_walker = R"({
    "parameters": [{"name": "Speed", "kind": "float"}],
    "curves": {"ease": [[0, 0, 0], [1, 1, 0]]},
    "clips": {
        "idle": {"length": 2, "tracks": [
            {"path": "body", "property": "position", "curve": "ease",
             "keys": [[0, [0, 1, 0]], [1, [0, 1.05, 0]], [2, [0, 1, 0]]]},
            {"path": "arm_L", "property": "rotation", "keys": [[0, [0, 0, 5]], [1, [0, 0, 10]], [2, [0, 0, 5]]]},
            {"path": "arm_R", "property": "rotation", "keys": [[0, [0, 0, -5]], [1, [0, 0, -10]], [2, [0, 0, -5]]]}
        ]},
        "walk": {"length": 0.8, "tracks": [
            {"path": "body", "property": "position", "keys": [[0, [0, 1, 0]], [0.2, [0, 1.1, 0]], [0.4, [0, 1, 0]],
                                                             [0.6, [0, 1.1, 0]], [0.8, [0, 1, 0]]]},
            {"path": "arm_L", "property": "rotation", "keys": [[0, [40, 0, 0]], [0.4, [-40, 0, 0]], [0.8, [40, 0, 0]]]},
            {"path": "arm_R", "property": "rotation", "keys": [[0, [-40, 0, 0]], [0.4, [40, 0, 0]], [0.8, [-40, 0, 0]]]},
            {"path": "leg_L", "property": "rotation", "curve": "ease",
             "keys": [[0, [-30, 0, 0]], [0.4, [30, 0, 0]], [0.8, [-30, 0, 0]]]},
            {"path": "leg_R", "property": "rotation", "curve": "ease",
             "keys": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [30, 0, 0]]]},
            {"path": "body", "property": "color", "keys": [[0, [1, 1, 1, 1]], [0.4, [1, 0.9, 0.9, 1]], [0.8, [1, 1, 1, 1]]]}
        ], "events": [{"time": 0.1, "script": "Footsteps", "op": "step"},
                      {"time": 0.5, "script": "Footsteps", "op": "step"}]}
    },
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
    "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "op": "greater", "value": 0.5}], "duration": 0.2},
        {"from": "Walk", "to": "Idle", "conditions": [{"param": "Speed", "op": "less", "value": 0.5}], "duration": 0.2}
    ]
})";

Json walkers(int count) {
    const Json controller = Json::parse(k_walker);
    Json objects = Json::array();
    for (int i = 0; i < count; ++i) {
        Json parts = Json::array();
        for (const char* part : {"body", "arm_L", "arm_R", "leg_L", "leg_R"})
            parts.push_back({{"name", part}, {"components", {{{"type", "MeshRenderer"}}}}});
        objects.push_back(
            {{"name", "walker" + std::to_string(i)},
             {"position", {i % 20, i / 20, 0}},
             {"components", {{{"type", "Footsteps"}}, {{"type", "Animator"}, {"controller", controller}}}},
             {"children", parts}});
    }
    return {{"objects", objects}};
}

struct Game : bench::Game {
    Game() { registry.add<Footsteps>("Footsteps").op("step", &Footsteps::step); }
};

void FrameOf200AnimatedObjects(benchmark::State& state) {
    Game g;
    if (!g.eng->load_scene_document("BENCH", walkers(200))) {
        state.SkipWithError("the animated scene did not load");
        return;
    }
    std::vector<engine::Animator*> animators;
    for (const auto& root : g.eng->scene()->roots()) animators.push_back(root->get<engine::Animator>());
    bench::Timings timings;
    long frame = 0;
    for (auto _ : state) {
        // A tenth of them change gait every 6 frames: some fade is always under way.
        const std::size_t group = static_cast<std::size_t>(frame / 6 % 10);
        if (frame++ % 6 == 0)
            for (std::size_t i = group; i < animators.size(); i += 10)
                animators[i]->set_float("Speed", animators[i]->get_float("Speed") > 0.5f ? 0.0f : 1.0f);
        timings.start();
        g.eng->frame(1.0f / 60.0f);
        timings.stop();
    }
    timings.report(state);
    long steps = 0;
    for (const auto& root : g.eng->scene()->roots()) steps += root->get<Footsteps>()->count;
    state.counters["footsteps"] = static_cast<double>(steps);
}
BENCHMARK(FrameOf200AnimatedObjects)->Unit(benchmark::kMicrosecond);

// The player's controller as the player prefab has it.
Json shipped_player_controller() {
    std::ifstream in(std::string(BEARBLADE_ASSET_DIR) + "/prefabs/player.json");
    const Json prefab = Json::parse(in, nullptr, false);
    if (prefab.is_discarded()) return {};
    for (const Json& c : prefab["root"].value("components", Json::array()))
        if (c.value("type", "") == "Animator") return c.value("controller", Json());
    return {};
}

Json without_clips(Json controller) {
    controller.erase("clips");
    // A blend mixes into a state's clip, so it goes with it.
    for (Json& s : controller["states"]) {
        s.erase("clip");
        s.erase("blend");
    }
    return controller;
}

// LVL_01 with the player's controller given by `controller`; null when the
// level cannot be read.
Json level_one_with(const Json& controller) {
    std::ifstream in(std::string(BEARBLADE_ASSET_DIR) + "/scenes/LVL_01.json");
    Json level = Json::parse(in, nullptr, false);
    if (level.is_discarded() || !level.contains("objects")) return {};
    // The player comes with the shared level base.
    for (Json& o : level["objects"])
        if (o.value("prefab", "") == "level_base") o["set"]["Player"]["Animator"]["controller"] = controller;
    return level;
}

void LevelOneFrameWhileRunning(benchmark::State& state, bool clips) {
    Game g;
    const Json shipped = shipped_player_controller();
    const Json level = shipped.is_object() ? level_one_with(clips ? shipped : without_clips(shipped)) : Json();
    if (level.is_null() || !g.eng->load_scene_document("LVL_01", level)) {
        state.SkipWithError("LVL_01 with the player's controller did not load");
        return;
    }
    engine::Joystick* joystick = bench::joystick_or_skip(g, state, "LVL_01");
    if (!joystick) return;
    bench::time_running_frames(g, *joystick, state);
}
BENCHMARK_CAPTURE(LevelOneFrameWhileRunning, clips, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelOneFrameWhileRunning, clipless, false)->Unit(benchmark::kMicrosecond);

} // namespace
