#include "game/player/life_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/player/Bears_hideunhide.hpp"
#include "game/player/player_audio.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <string>

namespace game {

const engine::TypeRegistration<life_script> registration("life_script");

void life_script::describe(engine::TypeBuilder<life_script>& type) {
    type.field("life01", &life_script::life01)
        .field("life02", &life_script::life02)
        .field("life03", &life_script::life03)
        .field("life04", &life_script::life04)
        .field("life05", &life_script::life05)
        .field("button_watchads", &life_script::button_watchads)
        .field("button_medic", &life_script::button_medic)
        .field("medic_text", &life_script::medic_text)
        .op("checking_pref", &life_script::checking_pref)
        .op("check_life", &life_script::check_life);
}

void life_script::start() {
    set_shown(*this, button_watchads, false);
    kena_hit = false;
    // A restart belongs to the level whose death zone asked for it.
    LVL_controller::restart_level = false;
    checking_pref();
    check_life();
    m_show_medic();
}

void life_script::checking_pref() {
    auto& store = engine().store();
    Health_int = load_or_create(store, keys::health_int);
    // A level never starts without a life; below zero can only come from hits
    // that landed after death.
    if (Health_int < 1) Health_int = 1;
    medic_int = load_or_create(store, keys::medic);
}

void life_script::check_life() {
    if (Health_int >= 0 && Health_int <= 5) {
        set_shown(*this, life01, Health_int >= 1);
        set_shown(*this, life02, Health_int >= 2);
        set_shown(*this, life03, Health_int >= 3);
        set_shown(*this, life04, Health_int >= 4);
        set_shown(*this, life05, Health_int >= 5);
    }
    auto& store = engine().store();
    write(store, keys::health_int, Health_int);
    store.flush();
}

void life_script::update() {
    // When a kit absorbs the hit, the other flags raised in this frame stay up and wait for the
    // next update.
    if (kena_hit && m_handle_hit()) return;
    if (kena_fire) m_handle_fire();
    if (klik_watchads) {
        m_revive();
        klik_watchads = false;
    }
    if (klik_medic) {
        --medic_int;
        m_show_medic();
        m_save_medic();
        m_revive();
        klik_medic = false;
    }
    if (add_medic) {
        ++medic_int;
        m_show_medic();
        m_save_medic();
        add_medic = false;
    }
    if (LVL_controller::restart_level) {
        // A death zone leaves the lives as they were and the level resumes
        // from the last checkpoint, unless the player already chose a screen.
        LVL_controller::restart_level = false;
        if (!engine().pending_scene()) engine().load_scene(scene().name());
    }
}

bool life_script::m_handle_hit() {
    // The dead take no more hits, so lives never go below zero.
    if (Health_int <= 0) {
        kena_hit = false;
        return false;
    }
    --Health_int;
    player_audio::on_player_gethit = true;
    // With 1 life and 2 kits, a hit brings lives to 0, then the kit restores 5 and 1 kit is left.
    // With no kit the lives stay at 0 and m_die runs.
    if (Health_int == 0 && medic_int >= 1) {
        // The kit saves the bear from this hit.
        player_audio::on_shield = true;
        Health_int = 5;
        check_life();
        --medic_int;
        m_show_medic();
        m_save_medic();
        kena_hit = false;
        return true;
    }
    if (Health_int == 0) m_die();
    check_life();
    kena_hit = false;
    return false;
}

void life_script::m_handle_fire() {
    Health_int = 0;
    check_life();
    m_die();
    if (medic_int >= 1) set_shown(*this, button_medic, true);
    kena_fire = false;
}

void life_script::m_die() {
    Bears_hideunhide::bears_death = true;
    set_shown(*this, button_watchads, true);
}

void life_script::m_revive() {
    Health_int = 5;
    check_life();
    set_shown(*this, button_watchads, false);
    set_shown(*this, button_medic, false);
}

void life_script::m_save_medic() {
    auto& store = engine().store();
    write(store, keys::medic, medic_int);
    store.flush();
}

void life_script::m_show_medic() {
    if (has_ref(*this, medic_text)) medic_text->text = std::to_string(medic_int);
}

} // namespace game
