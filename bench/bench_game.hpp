#pragma once

#include "bench/timings.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/joystick.hpp"
#include "game/game_types.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

// The game's engine with an in-memory store, as a benchmark needs it.
struct Game {
    explicit Game(const std::filesystem::path& asset_dir = BEARBLADE_ASSET_DIR) :
        eng(game::make_engine(registry, asset_dir)) {
        eng->set_store(engine::Store::in_memory(eng->log()));
    }
    engine::Registry registry;
    std::unique_ptr<engine::Engine> eng;
};

// Half a second of frames, so the bear stands on the ground before it is timed.
inline void stand(Game& g) {
    for (int i = 0; i < 30; ++i) g.eng->frame(1.0f / 60.0f);
}

// The loaded level's on-screen stick; null, with the benchmark skipped, when
// `level` (as the message names it) has none.
inline engine::Joystick* joystick_or_skip(Game& g, benchmark::State& state, const std::string& level) {
    engine::Object* stick = g.eng->scene()->find("Canvas/Joystick");
    engine::Joystick* joystick = stick ? stick->get<engine::Joystick>() : nullptr;
    if (!joystick) state.SkipWithError((level + " has no Canvas/Joystick").c_str());
    return joystick;
}

// Stands the bear, then times one frame an iteration with it running back
// and forth on the open ground, a second each way, turns included; reports
// the tail beside the mean.
inline void time_running_frames(Game& g, engine::Joystick& joystick, benchmark::State& state) {
    stand(g);
    Timings timings;
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) joystick.set_direction({(frame / 60) % 2 == 0 ? 1.0f : -1.0f, 0.0f});
        timings.start();
        g.eng->input().begin_frame();
        g.eng->frame(1.0f / 60.0f);
        timings.stop();
    }
    timings.report(state);
}

} // namespace bench
