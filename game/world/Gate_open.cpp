/*
 * Polls the shared gate flags each frame and opens this gate when the signalled number is its own.
 */
#include "game/world/Gate_open.hpp"

#include "engine/anim/animator.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<Gate_open> registration("Gate_open");

void Gate_open::describe(engine::TypeBuilder<Gate_open>& type) {
    type.field("number", &Gate_open::m_number)
        .field("animator", &Gate_open::m_animator)
        .field("sound", &Gate_open::m_sound);
}

void Gate_open::start() { gate_toopen = false; }

void Gate_open::update() {
    if (gate_toclose) gate_toclose = false;
    // A request for another number stays raised, so the gate it is meant for can still take it.
    if (!gate_toopen || gate != m_number) return;
    gate_toopen = false;
    // Checked after lowering the request, so a repeat is used up without replaying anything.
    if (m_opened) return;
    m_opened = true;
    if (has_ref(*this, m_animator)) m_animator->set_trigger("open");
    if (m_sound) m_sound->play();
}

} // namespace game
