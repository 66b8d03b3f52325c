/*
 * Throws the trident when the bear walks in. The trigger raises the flight flag, and update then
 * calls fly_weapon each frame until it reports arrival and both flags are reset for the next
 * throw.
 */
#include "game/enemies/weapon_trisulascript.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/enemies/weapon_flight.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<weapon_trisulascript> registration("weapon_trisulascript");

namespace {
constexpr WeaponFlight k_flight{60.0f, engine::k_up, -720.0f};
} // namespace

void weapon_trisulascript::describe(engine::TypeBuilder<weapon_trisulascript>& type) {
    type.field("trisula_obj", &weapon_trisulascript::trisula_obj)
        .field("target_trisula", &weapon_trisulascript::target_trisula)
        .field("awal_trisula", &weapon_trisulascript::awal_trisula);
}

void weapon_trisulascript::start() {
    trisula = false;
    sfx_trisula = true;
    set_shown(*this, trisula_obj, false);
}

void weapon_trisulascript::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    trisula = true;
    // Lowered by the entry that starts a throw and raised on arrival, so entries in between stay
    // silent.
    if (!sfx_trisula) return;
    if (auto* sound = object().get<engine::AudioSource>()) sound->play();
    sfx_trisula = false;
}

void weapon_trisulascript::update() {
    if (!trisula) return;
    if (!fly_weapon(*this, k_flight, trisula_obj, target_trisula, awal_trisula)) return;
    engine().log().message("oke");
    trisula = false;
    sfx_trisula = true;
}

} // namespace game
