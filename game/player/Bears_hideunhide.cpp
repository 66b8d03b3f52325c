#include "game/player/Bears_hideunhide.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/life_script.hpp"
#include "game/player/player_audio.hpp"
#include "game/state/scene_ref.hpp"
#include "game/world/FR_script.hpp"
#include "game/world/LIFT.hpp"
#include "game/world/parent_fly1.hpp"
#include "game/world/player_carrier.hpp"

namespace game {

const engine::TypeRegistration<Bears_hideunhide> registration("Bears_hideunhide");

void Bears_hideunhide::describe(engine::TypeBuilder<Bears_hideunhide>& type) {
    type.field("bears_real", &Bears_hideunhide::bears_real)
        .field("guide_position", &Bears_hideunhide::guide_position)
        .field("naik_position", &Bears_hideunhide::naik_position)
        .field("bears_RAGDOLL", &Bears_hideunhide::bears_RAGDOLL);
}

namespace {

void start_ride(engine::Object& volume) {
    if (auto* anim = volume.get<engine::Animator>()) anim->set_trigger("go_train");
}

} // namespace

void Bears_hideunhide::start() {
    m_naik = object().get<engine::Animator>();
    // A pull left over from another scene would drag the bear across this one.
    // A starting climb is kept: it plays out without the pull.
    bears_climb = false;
    // Unset, it is named by the step that needs it.
    if (bears_real) bears_real->set_active(true);
}

void Bears_hideunhide::on_trigger_enter(engine::Object& other) {
    // Every tag is tested; a volume could carry only one, but each match acts.
    if (other.compare_tag("sword_enemy")) life_script::kena_hit = true;
    if (other.compare_tag("fly1") && waits_to_be_boarded(other)) {
        FR_script::awal = true;
        parent_fly1::player_ontrain = true;
        start_ride(other);
    }
    if (other.compare_tag("fly2") && waits_to_be_boarded(other)) {
        FR_script::awal = false;
        parent_fly1::player_ontrain2 = true;
        start_ride(other);
    }
    if (other.compare_tag("lift1")) LIFT::player_onlift1 = true;
    if (other.compare_tag("lift2")) LIFT::player_onlift2 = true;
}

void Bears_hideunhide::update() {
    if (bears_death) m_switch_to_ragdoll();
    if (naik) m_start_climb();
    if (bears_climb) m_pull_up();
}

void Bears_hideunhide::m_switch_to_ragdoll() {
    // Lowered even when the scene lacks a ragdoll, so the fault is told once.
    bears_death = false;
    player_audio::on_playerdie = true;
    if (!has_ref(*this, bears_real) || !has_ref(*this, bears_RAGDOLL)) return;
    bears_real->set_active(false);
    bears_RAGDOLL->set_active(true);
    bears_RAGDOLL->transform().set_position(bears_real->transform().position());
}

void Bears_hideunhide::m_start_climb() {
    if (has_ref(*this, naik_position) && has_ref(*this, guide_position))
        naik_position->transform().set_position(guide_position->transform().position());
    if (m_naik) m_naik->set_bool("naik", true);
    // Not lowered here: one more routine each frame until the first one ends.
    start_routine(delay_naik(0.368f));
}

void Bears_hideunhide::m_pull_up() {
    if (!has_ref(*this, bears_real) || !has_ref(*this, naik_position)) return;
    engine::Transform& bear = bears_real->transform();
    bear.set_position(
        engine::move_toward(bear.position(), naik_position->transform().position(), 50.0f * engine().time().delta));
    // The pull is the climb's whole motion: a jump's speed kept through it
    // would throw the bear on from the top of the ledge.
    if (auto* body = bears_real->get<engine::Rigidbody>()) body->set_velocity(engine::Vec3(0.0f));
}

engine::Routine Bears_hideunhide::delay_naik(float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (m_naik) m_naik->set_bool("naik", false);
    bears_climb = false;
    naik = false;
}

} // namespace game
