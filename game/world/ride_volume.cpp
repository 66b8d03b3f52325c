/*
 * Tells a train or ship that the player has come aboard or arrived, by raising static flags on
 * parent_train or parent_ship. The volume keeps no state of its own between entries: `ride` picks
 * the carrier and `at_end` picks the finish flag over the boarding one.
 */
#include "game/world/ride_volume.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/world/parent_ship.hpp"
#include "game/world/parent_train.hpp"
#include "game/world/player_carrier.hpp"

namespace game {

const engine::TypeRegistration<ride_volume> registration("ride_volume");

void ride_volume::describe(engine::TypeBuilder<ride_volume>& type) {
    type.field("ride", &ride_volume::ride).field("at_end", &ride_volume::at_end);
}

void ride_volume::start() {
    if (ride != "train" && ride != "ship")
        engine().log().warning("ride_volume on \"" + object().path() + "\": ride \"" + ride +
                               "\" is neither \"train\" nor \"ship\"; the volume does nothing");
}

void ride_volume::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    const bool train = ride == "train";
    if (!train && ride != "ship") return;
    if (at_end) {
        (train ? parent_train::player_finishtrain : parent_ship::player_finishtrain) = true;
        return;
    }
    // Only boarding gets as far as this check; a finish volume has already returned above. An
    // object with no animator still raises the flag.
    if (!waits_to_be_boarded(object())) return;
    (train ? parent_train::player_ontrain : parent_ship::player_onship) = true;
    if (auto* anim = object().get<engine::Animator>()) anim->set_trigger("go_train");
}

} // namespace game
