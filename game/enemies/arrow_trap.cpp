/*
 * Moves the weapon each frame while `arrow` is up, lowering the flag before m_arrived so an
 * override may raise it again.
 */
#include "game/enemies/arrow_trap.hpp"

#include "game/state/scene_ref.hpp"

namespace game {

void ArrowTrap::start() {
    arrow = false;
    set_shown(*this, arrow_obj, false);
}

void ArrowTrap::update() {
    if (!arrow) return;
    if (!fly_weapon(*this, m_flight, arrow_obj, target_arrow, awal_arrow)) return;
    arrow = false;
    m_arrived();
}

} // namespace game
