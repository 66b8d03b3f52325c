/*
 * Runs a ninja through hits, defeat and return. Trigger contacts just set a flag, and update turns
 * that flag, along with the shared swing and placement requests, into actions once a frame. A hit
 * costs a life and refreshes the icons; at zero the ragdoll falls at the old station while the
 * ninja is moved to the next. The station number and the two requests are static, so they are
 * shared between instances, while lives and the pending hit are each ninja's own. Timed changes
 * run as routines that wait and then switch what is shown.
 */
#include "game/enemies/enemy_script.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/state/scene_ref.hpp"

#include <array>
#include <string>

namespace game {

const engine::TypeRegistration<enemy_script> registration("enemy_script");

void enemy_script::describe(engine::TypeBuilder<enemy_script>& type) {
    type.field("katana_use", &enemy_script::katana_use)
        .field("katana_still", &enemy_script::katana_still)
        .field("enemy_life01", &enemy_script::enemy_life01)
        .field("enemy_life02", &enemy_script::enemy_life02)
        .field("enemy_life03", &enemy_script::enemy_life03)
        .field("enemy_life04", &enemy_script::enemy_life04)
        .field("enemy_life05", &enemy_script::enemy_life05)
        .field("ninja", &enemy_script::ninja)
        .field("ninja_ragdool", &enemy_script::ninja_ragdool)
        .field("POS1", &enemy_script::POS1)
        .field("POS2", &enemy_script::POS2)
        .field("POS3", &enemy_script::POS3)
        .field("POS4", &enemy_script::POS4)
        .field("POS5", &enemy_script::POS5)
        .field("look1", &enemy_script::look1)
        .field("look2", &enemy_script::look2)
        .field("look3", &enemy_script::look3)
        .field("look4", &enemy_script::look4)
        .field("look5", &enemy_script::look5)
        .field("debug_key_hit", &enemy_script::debug_key_hit)
        .op("check_enemy_life", &enemy_script::check_enemy_life)
        .op("list_pos_enemy", &enemy_script::list_pos_enemy);
}

// Both counters are set before the two calls at the end, which read them to show five icons and
// place the ninja at station 1.
void enemy_script::start() {
    use_katana = object().get<engine::Animator>();
    set_shown(*this, katana_use, false);
    set_shown(*this, katana_still, true);
    set_shown(*this, ninja, true);
    set_shown(*this, ninja_ragdool, false);
    pos_enemy_int = 1;
    enemy_int = k_lives;
    check_enemy_life();
    list_pos_enemy();
}

void enemy_script::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag("sword")) enemy_hit = true;
}

void enemy_script::update() {
    if (debug_key_hit && engine().input().key_down("A")) enemy_hit = true;
    if (bear_in) {
        if (use_katana) use_katana->set_trigger("ninja_hit");
        // Both waits begin in this frame: the drawn katana shows at 0.3 s and is swapped back at
        // 1.0 s, so it is out for about 0.7 s.
        start_routine(delay_usekatana(0.3f));
        start_routine(delay_dropkatana(1.0f));
        bear_in = false;
    }
    if (enemy_hit) m_take_hit();
    if (update_enemy_pos) {
        list_pos_enemy();
        update_enemy_pos = false;
    }
}

void enemy_script::m_take_hit() {
    // However many sword contacts the frame brought, they are one hit.
    enemy_hit = false;
    --enemy_int;
    // Five hits count 4, 3, 2, 1, 0: the first four hurt, the fifth defeats. A hit while down
    // gives -1 and takes neither branch, so a defeat can't run twice before delay_wakeagain
    // restores the lives.
    if (enemy_int == 0) {
        if (has_ref(*this, ninja) && has_ref(*this, ninja_ragdool)) {
            ninja_ragdool->set_active(true);
            // Copied before list_pos_enemy moves the ninja; afterwards the body would fall at the
            // new station.
            ninja_ragdool->transform().set_position(ninja->transform().position());
            m_fire_trigger(*ninja_ragdool, "fall");
            m_play_sound(*ninja_ragdool);
        }
        // May become 6 here; list_pos_enemy wraps that back to 1.
        pos_enemy_int += 1;
        list_pos_enemy();
        if (use_katana) use_katana->set_bool("down", true);
        start_routine(delay_wakeagain(2.0f));
    } else if (enemy_int > 0) {
        if (use_katana) use_katana->set_trigger("hurt");
        m_play_sound(object());
    }
    check_enemy_life();
}

void enemy_script::check_enemy_life() {
    // Outside 0..5 (hits while down) the icons keep what they show.
    if (enemy_int < 0 || enemy_int > k_lives) return;
    // With 3 lives, icons 01 to 03 show and 04 and 05 are hidden.
    set_shown(*this, enemy_life05, enemy_int >= 5);
    set_shown(*this, enemy_life04, enemy_int >= 4);
    set_shown(*this, enemy_life03, enemy_int >= 3);
    set_shown(*this, enemy_life02, enemy_int >= 2);
    set_shown(*this, enemy_life01, enemy_int >= 1);
}

void enemy_script::list_pos_enemy() {
    if (pos_enemy_int == 6) pos_enemy_int = 1;
    // Keeps the 1-based number inside the 0-based arrays below; anything else leaves the ninja
    // where it is.
    if (pos_enemy_int < 1 || pos_enemy_int > 5) return;
    const std::array<const engine::ObjectRef*, 5> stations = {&POS1, &POS2, &POS3, &POS4, &POS5};
    const std::array<const engine::ObjectRef*, 5> looks = {&look1, &look2, &look3, &look4, &look5};
    const engine::ObjectRef& station = *stations[pos_enemy_int - 1];
    const engine::ObjectRef& look = *looks[pos_enemy_int - 1];
    if (!has_ref(*this, ninja) || !has_ref(*this, station)) return;
    // Moved before turning, since look_at aims from where the ninja now stands. Without a look
    // point it keeps its old facing.
    ninja->transform().set_position(station->transform().position());
    if (!has_ref(*this, look)) return;
    const engine::Vec3 target = look->transform().position();
    ninja->transform().look_at(target);
    if (has_ref(*this, ninja_ragdool)) ninja_ragdool->transform().look_at(target);
}

engine::Routine enemy_script::delay_usekatana(float float_delay) {
    co_await engine::WaitSeconds{float_delay};
    set_shown(*this, katana_use, true);
    set_shown(*this, katana_still, false);
}

engine::Routine enemy_script::delay_dropkatana(float float_delay) {
    co_await engine::WaitSeconds{float_delay};
    set_shown(*this, katana_use, false);
    set_shown(*this, katana_still, true);
}

engine::Routine enemy_script::delay_wakeagain(float float_delay) {
    co_await engine::WaitSeconds{float_delay};
    // Restored before check_enemy_life, which sets the icons from it.
    enemy_int = k_lives;
    check_enemy_life();
    set_shown(*this, ninja_ragdool, false);
    if (use_katana) use_katana->set_bool("down", false);
}

// The hit and fall sounds and the fall clip are the figures' own, where they have them.
void enemy_script::m_play_sound(engine::Object& on) {
    if (auto* sound = on.get<engine::AudioSource>()) sound->play();
}

void enemy_script::m_fire_trigger(engine::Object& figure, const char* trigger) {
    if (auto* animator = figure.get<engine::Animator>()) animator->set_trigger(trigger);
}

} // namespace game
