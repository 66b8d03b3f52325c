#pragma once

#include "engine/core/random.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace test {

// A seeded random player for long runs: it walks and jumps with the on-screen
// controls, takes hits (so it dies and is revived), earns coins, clicks any
// button it can see (purchases, claims, level choices, the menus' own scene
// changes) and now and then goes to another level or screen. The same seed
// gives the same session.
class SimulatedPlayer {
public:
    SimulatedPlayer(engine::Engine& engine, std::uint32_t seed);

    // One 1/60 s frame of play, its inputs chosen first.
    void frame();
    long frames() const { return m_frames; }

    // Scenes visited, buttons clicked and hits taken so far.
    long scene_loads() const { return m_scene_loads; }
    long clicks() const { return m_clicks; }
    long hits() const { return m_hits; }

private:
    void m_choose_inputs();
    void m_go_somewhere();
    void m_click_something();

    engine::Engine& m_engine;
    engine::Random m_random;
    long m_frames = 0;
    long m_scene_loads = 0;
    long m_clicks = 0;
    long m_hits = 0;
    bool m_jump_held = false;
};

// Every object of the running scene, inactive ones included.
std::size_t object_count(const engine::Engine& engine);

// Heap bytes in use, as the allocator counts them (the sanitizers' allocator
// under them), so a cache filling up or a leak shows, page reuse does not.
std::size_t heap_in_use();

} // namespace test
