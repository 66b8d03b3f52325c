#include "game/enemies/weapon_spin.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/enemies/weapon_flight.hpp"
#include "game/player/player_audio.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<weapon_spin> registration("weapon_spin");

namespace {
constexpr WeaponFlight k_flight{70.0f, engine::k_forward, 720.0f};
} // namespace

void weapon_spin::describe(engine::TypeBuilder<weapon_spin>& type) {
    type.field("arrow_obj", &weapon_spin::arrow_obj)
        .field("target_arrow", &weapon_spin::target_arrow)
        .field("awal_arrow", &weapon_spin::awal_arrow);
}

void weapon_spin::start() {
    arrow = false;
    sfx_axe = true;
    set_shown(*this, arrow_obj, "arrow_obj", false);
}

void weapon_spin::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    arrow = true;
    if (!sfx_axe) return;
    if (auto* sound = object().get<engine::AudioSource>()) sound->play();
    sfx_axe = false;
}

void weapon_spin::update() {
    if (!arrow) return;
    if (!fly_weapon(*this, k_flight, {arrow_obj, "arrow_obj"}, {target_arrow, "target_arrow"},
                    {awal_arrow, "awal_arrow"}))
        return;
    arrow = false;
    sfx_axe = true;
    // The axe comes down at the end of its flight.
    player_audio::on_axedrop = true;
}

} // namespace game
