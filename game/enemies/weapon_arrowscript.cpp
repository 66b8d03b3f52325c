#include "game/enemies/weapon_arrowscript.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/enemies/weapon_flight.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<weapon_arrowscript> registration("weapon_arrowscript");

namespace {
constexpr WeaponFlight k_flight{70.0f, engine::k_up, 720.0f};
constexpr float k_delay = 2.0f;
} // namespace

void weapon_arrowscript::describe(engine::TypeBuilder<weapon_arrowscript>& type) {
    type.field("arrow_obj", &weapon_arrowscript::arrow_obj)
        .field("target_arrow", &weapon_arrowscript::target_arrow)
        .field("awal_arrow", &weapon_arrowscript::awal_arrow);
}

void weapon_arrowscript::start() {
    arrow = false;
    set_shown(*this, arrow_obj, "arrow_obj", false);
}

void weapon_arrowscript::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag("Player")) start_routine(delay_start());
}

engine::Routine weapon_arrowscript::delay_start() {
    co_await engine::WaitSeconds{k_delay};
    arrow = true;
}

void weapon_arrowscript::update() {
    if (!arrow) return;
    if (fly_weapon(*this, k_flight, {arrow_obj, "arrow_obj"}, {target_arrow, "target_arrow"},
                   {awal_arrow, "awal_arrow"}))
        arrow = false;
}

} // namespace game
