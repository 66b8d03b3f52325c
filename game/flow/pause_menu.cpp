#include "game/flow/pause_menu.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<pause_menu> registration("pause_menu");

void pause_menu::describe(engine::TypeBuilder<pause_menu>& type) {
    type.field("panel", &pause_menu::panel)
        .op("pause", &pause_menu::pause)
        .op("resume", &pause_menu::resume)
        .op("restart", &pause_menu::restart)
        .op("menu", &pause_menu::menu);
}

void pause_menu::update() {
    if (engine().input().key_down("Escape")) m_paused ? resume() : pause();
}

void pause_menu::pause() {
    if (!m_paused) m_scale_before = engine().time().scale;
    m_paused = true;
    engine().time().scale = 0.0f;
    set_shown(*this, panel, true);
}

// Time goes back to what the pause found: a level's title or finish that was
// holding the world still goes on holding it.
void pause_menu::resume() {
    if (m_paused) engine().time().scale = m_scale_before;
    m_paused = false;
    set_shown(*this, panel, false);
}

void pause_menu::restart() { m_leave_to(scene().name()); }

void pause_menu::menu() { m_leave_to("MENU"); }

// Resumes before loading, so the next scene starts with time running. m_paused is then false, and
// on_destroy acts only when a paused level is left some other way.
void pause_menu::m_leave_to(const std::string& scene_name) {
    resume();
    engine().load_scene(scene_name);
}

// Time's scale outlives the scene: a level left while paused must not leave the next one stopped.
void pause_menu::on_destroy() {
    if (m_paused) engine().time().scale = 1.0f;
}

} // namespace game
