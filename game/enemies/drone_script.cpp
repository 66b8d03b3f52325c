/*
 * Answers a touch by anything tagged "sword": it raises a flag shared through ChestUnlock, reveals
 * the coins hidden at start, and leaves a routine to hide the drone later.
 */
#include "game/enemies/drone_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/rewards/ChestUnlock.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<drone_script> registration("drone_script");

void drone_script::describe(engine::TypeBuilder<drone_script>& type) {
    type.field("drone", &drone_script::drone).field("drone_coins", &drone_script::drone_coins);
}

void drone_script::start() { set_shown(*this, drone_coins, false); }

void drone_script::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("sword")) return;
    // Every strike before the drone is gone pays again.
    ChestUnlock::update_coins_drone = true;
    // Nothing here hides the coins again, so a later strike finds them already shown.
    set_shown(*this, drone_coins, true);
    if (auto* sound = object().get<engine::AudioSource>()) sound->play();
    start_routine(delay_hilang(2.0f));
}

engine::Routine drone_script::delay_hilang(float float_delay) {
    co_await engine::WaitSeconds{float_delay};
    // Hides the object `drone` refers to, which need not be the one carrying this script.
    set_shown(*this, drone, false);
}

} // namespace game
