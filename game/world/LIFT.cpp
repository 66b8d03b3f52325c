/*
 * Runs two lifts from shared rider flags. start picks an animator for each; late_update then
 * watches the decks, sends back or holds the lifts, and attaches a rider and triggers the ride.
 * The finish comes last, so it undoes an attachment made in the same frame.
 */
#include "game/world/LIFT.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<LIFT> registration("LIFT");

void LIFT::describe(engine::TypeBuilder<LIFT>& type) {
    PlayerCarrier::describe(type);
    type.field("A_lift1", &LIFT::A_lift1)
        .field("A_lift2", &LIFT::A_lift2)
        .field("lift1", &LIFT::lift1)
        .field("lift2", &LIFT::lift2);
}

void LIFT::start() {
    auto* own = object().get<engine::Animator>();
    A_lift1 = m_mover(lift1.get());
    A_lift2 = m_mover(lift2.get());
    // A lift with no mover of its own falls back to this object's animator, so both can end up
    // sharing one.
    if (!A_lift1) A_lift1 = own;
    if (!A_lift2) A_lift2 = own;
    // A ride cut short by a death or a reload would carry the bear off in the next scene.
    player_onlift1 = false;
    player_onlift2 = false;
    finish_lift = false;
}

void LIFT::late_update() {
    const bool empty1 = m_watch_deck(player_onlift1, lift1.get(), m_deck1);
    const bool empty2 = m_watch_deck(player_onlift2, lift2.get(), m_deck2);
    m_send_back(A_lift1.get(), empty1, "LIFT_RUN");
    m_send_back(A_lift2.get(), empty2, "LIFT_RUN2");
    const bool wait1 = m_over_bear(lift1.get(), empty1);
    const bool wait2 = m_over_bear(lift2.get(), empty2);
    if (A_lift1.get() == A_lift2.get()) {
        // A shared animator gets one call with the waits joined: if deck 1 waits and deck 2 does
        // not, it is still held. Separate calls would give it two answers in one frame.
        m_hold(A_lift1.get(), wait1 || wait2, m_hold1);
    } else {
        m_hold(A_lift1.get(), wait1, m_hold1);
        m_hold(A_lift2.get(), wait2, m_hold2);
    }
    if (player_onlift1) {
        // An unset reference ends the whole method here, so the second lift and the finish are not
        // handled in that frame.
        if (!has_ref(*this, lift1)) return;
        SetParent(lift1.get());
        if (!has_ref(*this, A_lift1)) return;
        A_lift1->set_trigger("LIFT_RUN");
    }
    if (player_onlift2) {
        if (!has_ref(*this, lift2)) return;
        SetParent(lift2.get());
        if (!has_ref(*this, A_lift2)) return;
        A_lift2->set_trigger("LIFT_RUN2");
    }
    if (finish_lift) {
        player_onlift1 = false;
        player_onlift2 = false;
        DetachFromParent();
    }
}

} // namespace game
