/*
 * Drives the engine as a random player and measures the scene and the heap for long runs. Each
 * frame() opens the input frame, rolls separate chances for steering, jumping, a hit, coins, a
 * click and a scene change, then advances the engine by 1/60 s. All the choices draw from one
 * seeded generator, so adding, removing or reordering a draw changes the rest of a session.
 */
#include "tests/support/simulated_play.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "game/player/life_script.hpp"
#include "game/state/saved_keys.hpp"

#include <array>
#include <functional>
#include <vector>

#include <malloc.h>

#if defined(BEARBLADE_SANITIZED)
// The sanitizer runtime's own count, declared here for every compiler's runtime.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test {

namespace {

constexpr float k_frame = 1.0f / 60.0f;

constexpr std::array k_scenes = {"MENU",   "LEVEL",  "REWARDS", "SHOP",   "LVL_01", "LVL_02", "LVL_03", "LVL_04",
                                 "LVL_05", "LVL_06", "LVL_07",  "LVL_08", "LVL_09", "LVL_10", "LVL_11", "LVL_12",
                                 "LVL_13", "LVL_14", "LVL_15",  "LVL_16", "LVL_17", "LVL_18"};

// Visits the parent before its children, to any depth, without asking whether an object is active.
void each_object(const engine::Object& o, const std::function<void(const engine::Object&)>& fn) {
    fn(o);
    for (const auto& child : o.children()) each_object(*child, fn);
}

} // namespace

SimulatedPlayer::SimulatedPlayer(engine::Engine& engine, std::uint32_t seed) : m_engine(engine), m_random(seed) {}

void SimulatedPlayer::frame() {
    m_engine.input().begin_frame();
    if (m_engine.scene()) m_choose_inputs();
    m_engine.frame(k_frame);
    // A quit control is one more button to the player; the session goes on.
    m_engine.set_quit(false);
    ++m_frames;
}

void SimulatedPlayer::m_choose_inputs() {
    // The upper bound is taken as exclusive, as the indexing further down also needs: chance(90)
    // then comes true about once in 90 frames, or 1.5 seconds.
    const auto chance = [this](int one_in) { return m_random.range(0, one_in) == 0; };
    if (chance(90)) {
        const engine::Vec2 direction{m_random.range(-1.0f, 1.0f), m_random.range(-1.0f, 1.0f)};
        for (const auto& root : m_engine.scene()->roots())
            each_object(*root, [&](const engine::Object& o) {
                if (auto* stick = o.get<engine::Joystick>()) stick->set_direction(direction);
            });
    }
    if (chance(30)) {
        // The flag makes presses and releases alternate, so a jump stays held until a later roll
        // lets it go.
        m_jump_held = !m_jump_held;
        if (m_jump_held)
            m_engine.input().press_button("Jump");
        else
            m_engine.input().release_button("Jump");
    }
    // Traps, bullets and ninjas, as the lives see them: five make a death.
    if (chance(240) && m_engine.scene()->find_script<game::life_script>()) {
        // The flag is static, so it is set on the class; the search above only makes sure the
        // scene has a life script.
        game::life_script::kena_hit = true;
        ++m_hits;
    }
    // Coins picked up on the way, so the shop has something to sell.
    if (chance(600)) {
        auto& store = m_engine.store();
        // The remainder keeps the balance bounded over a long run: 99999 becomes 100049, and the
        // next time 100049 becomes 99.
        game::write(store, game::keys::coins, game::read(store, game::keys::coins) % 100000 + 50);
        store.flush();
    }
    if (chance(120)) m_click_something();
    if (chance(1200)) m_go_somewhere();
}

// Any of the listed scenes may come up, the running one included.
void SimulatedPlayer::m_go_somewhere() {
    m_engine.load_scene(k_scenes[static_cast<std::size_t>(m_random.range(0, static_cast<int>(k_scenes.size())))]);
    ++m_scene_loads;
}

void SimulatedPlayer::m_click_something() {
    // Buttons are gathered first and clicked after the walk, since a click may change the objects
    // being walked.
    std::vector<engine::Button*> shown;
    for (const auto& root : m_engine.scene()->roots())
        each_object(*root, [&](const engine::Object& o) {
            if (auto* b = o.get<engine::Button>(); b && o.active_in_hierarchy() && b->clickable()) shown.push_back(b);
        });
    // With nothing to click there is no draw and no count.
    if (shown.empty()) return;
    shown[static_cast<std::size_t>(m_random.range(0, static_cast<int>(shown.size())))]->click();
    ++m_clicks;
}

std::size_t object_count(const engine::Engine& engine) {
    std::size_t n = 0;
    if (engine.scene())
        for (const auto& root : engine.scene()->roots()) each_object(*root, [&](const engine::Object&) { ++n; });
    return n;
}

std::size_t heap_in_use() {
#if defined(BEARBLADE_SANITIZED)
    // The sanitizers replace malloc, so glibc's own figures would not describe this heap.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace test
