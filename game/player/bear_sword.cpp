/*
 * Loads whether the sword is owned, then lets pick_sword toggle it between shoulder and hand. A
 * press flips sword_inhand at once and starts two routines: one ends the animator's pulse after
 * 0.1 seconds, the other swaps the shown objects after 0.4.
 */
#include "game/player/bear_sword.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<bear_sword> registration("bear_sword");

void bear_sword::describe(engine::TypeBuilder<bear_sword>& type) {
    type.field("sword_hand", &bear_sword::sword_hand)
        .field("sword_soulder", &bear_sword::sword_soulder)
        .field("swordhit", &bear_sword::swordhit)
        .field("btn_get", &bear_sword::btn_get)
        .field("btn_put", &bear_sword::btn_put)
        .op("pick_sword", &bear_sword::pick_sword);
}

void bear_sword::start() {
    m_picksword = object().get<engine::Animator>();
    sword_int = load_or_create(engine().store(), keys::sword);
    // Ownership is the stored value 1 exactly; with any other value the shoulder sword and btn_get
    // both start hidden.
    const bool owned = sword_int == 1;
    set_shown(*this, sword_soulder, owned);
    set_shown(*this, btn_get, owned);
    set_shown(*this, sword_hand, false);
    set_shown(*this, swordhit, false);
    set_shown(*this, btn_put, false);
}

void bear_sword::pick_sword() {
    if (m_picksword) m_picksword->set_bool("sword_pick", true);
    start_routine(m_end_pick_pulse());
    sword_inhand = !sword_inhand;
    // The new state is handed over as an argument, so a second press inside the 0.4 seconds does
    // not change what this routine shows.
    start_routine(m_show_drawn(sword_inhand));
}

engine::Routine bear_sword::m_end_pick_pulse() {
    co_await engine::WaitSeconds{0.1f};
    if (m_picksword) m_picksword->set_bool("sword_pick", false);
}

engine::Routine bear_sword::m_show_drawn(bool drawn) {
    // The arm reaches the shoulder by then.
    co_await engine::WaitSeconds{0.4f};
    set_shown(*this, swordhit, drawn);
    set_shown(*this, sword_hand, drawn);
    set_shown(*this, sword_soulder, !drawn);
    set_shown(*this, btn_get, !drawn);
    set_shown(*this, btn_put, drawn);
}

} // namespace game
