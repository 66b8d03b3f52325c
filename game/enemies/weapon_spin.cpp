/*
 * A player entering the trigger raises arrow, and the throw itself is left to ArrowTrap, which
 * gets this weapon's flight numbers through the constructor. sfx_axe allows one sound per throw:
 * lowered on entry, raised again by m_arrived.
 */
#include "game/enemies/weapon_spin.hpp"

#include "engine/core/object.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/player/player_audio.hpp"

namespace game {

const engine::TypeRegistration<weapon_spin> registration("weapon_spin");

namespace {
// 720 degrees per second is two full turns a second.
constexpr WeaponFlight k_flight{70.0f, engine::k_forward, 720.0f};
} // namespace

weapon_spin::weapon_spin() : ArrowTrap(k_flight) {}

void weapon_spin::start() {
    ArrowTrap::start();
    sfx_axe = true;
}

void weapon_spin::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    arrow = true;
    if (!sfx_axe) return;
    if (auto* sound = object().get<engine::AudioSource>()) sound->play();
    sfx_axe = false;
}

void weapon_spin::m_arrived() {
    sfx_axe = true;
    // The axe comes down at the end of its flight.
    player_audio::on_axedrop = true;
}

} // namespace game
