/*
 * Turns the bear's arrival in this trigger into a request, LIFT's shared finish flag, and switches
 * off the referenced object.
 */
#include "game/world/LIFT_FINISH.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"
#include "game/world/LIFT.hpp"

namespace game {

const engine::TypeRegistration<LIFT_FINISH> registration("LIFT_FINISH");

void LIFT_FINISH::describe(engine::TypeBuilder<LIFT_FINISH>& type) {
    type.field("finish_lift", &LIFT_FINISH::finish_lift);
}

void LIFT_FINISH::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    // With the reference unset the flag stays down as well, so nothing here ends the ride.
    if (!has_ref(*this, finish_lift)) return;
    finish_lift->set_active(false);
    LIFT::finish_lift = true;
    engine().log().message("finish");
}

} // namespace game
