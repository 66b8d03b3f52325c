/*
 * Turns button presses into scene changes. A level press goes through start_level, which checks a
 * saved panel value for two of the levels, saves the number, copies it to the static scene_int and
 * lets check_level load the matching scene. The rewards path saves its number and loads its scene
 * directly. The revive controls raise a static flag and reload the running scene. Apart from the
 * buttons, late_update counts back-key presses, and a half-second routine clears the count unless
 * a second press has quit first.
 */
#include "game/flow/LVL_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/level_numbers.hpp"
#include "game/player/life_script.hpp"
#include "game/services/manual_review.hpp"
#include "game/state/links.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <cstdio>

namespace game {

const engine::TypeRegistration<LVL_controller> registration("LVL_controller");

void LVL_controller::describe(engine::TypeBuilder<LVL_controller>& type) {
    // Registers scene_01 onwards. Each operation captures number by value, because the loop
    // variable is gone by the time it is called.
    for (int number = 1; number <= k_level_count; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "scene_%02d", number);
        type.op(name, [number](LVL_controller& controller) { controller.start_level(number); });
    }
    type.field("double_exit", &LVL_controller::double_exit)
        .field("pause_menu", &LVL_controller::pause_menu_object)
        .field("games_link", &LVL_controller::games_link)
        .field("store_link", &LVL_controller::store_link)
        .op("check_level", &LVL_controller::check_level)
        .op("level", &LVL_controller::level)
        .op("next_level", &LVL_controller::next_level)
        .op("menu", &LVL_controller::menu)
        .op("rewards", &LVL_controller::rewards)
        .op("shop", &LVL_controller::shop)
        .op("claim_reward", &LVL_controller::claim_reward)
        .op("Rateus", &LVL_controller::Rateus)
        .op("more_games", &LVL_controller::more_games)
        .op("exit", &LVL_controller::exit)
        .op("medic_klik", &LVL_controller::medic_klik)
        .op("watchads_klik", &LVL_controller::watchads_klik);
}

LVL_controller::LVL_controller() : games_link(Links::developer_page), store_link(Links::store_page) {}

std::string LVL_controller::scene_name_for(int number) {
    if (number >= 1 && number <= k_level_count) {
        // "LVL_07" takes 6 characters and a terminator, which fits in 8.
        char name[8];
        std::snprintf(name, sizeof name, "LVL_%02d", number);
        return name;
    }
    if (number == k_rewards_scene_number) return "REWARDS";
    return {};
}

void LVL_controller::start() {
    show_double_exit(false);
    auto& store = engine().store();
    // Asked first, so it tells whether the key was there before load_or_create ran.
    check_saving = exists(store, keys::scene_int);
    scene_int = load_or_create(store, keys::scene_int);
}

void LVL_controller::start_level(int number) {
    auto& store = engine().store();
    // Levels 7 and 13 depend on a saved panel value: 0 goes to the level select, 1 starts the
    // level and any other value does nothing.
    if (number == 7 || number == 13) {
        const int panel = read(store, number == 7 ? keys::panel1 : keys::panel2);
        (number == 7 ? int_panel1_temp : int_panel2_temp) = panel;
        if (panel == 0) {
            level();
            return;
        }
        if (panel != 1) return;
    }
    // Saved and flushed before the scene load, and scene_int is refreshed because check_level
    // picks the scene from it.
    write(store, keys::scene_int, number);
    store.flush();
    scene_int = read(store, keys::scene_int);
    check_level();
}

void LVL_controller::check_level() {
    const std::string name = scene_name_for(scene_int);
    if (!name.empty()) engine().load_scene(name);
}

void LVL_controller::level() { engine().load_scene("LEVEL"); }

void LVL_controller::next_level() {
    // After level 3, next is 4 and needs level_finish of at least 3. From 6, next is 7, which
    // passes here and meets the panel check in start_level. Past the last level the level select
    // loads instead.
    const int next = scene_int + 1;
    // Levels 2 to 6 open one by one as the one before is finished; the
    // start of a bought group asks for its panel itself.
    const bool open =
        next >= 2 && next <= k_level_count && (next > 6 || read(engine().store(), keys::level_finish) >= next - 1);
    if (open)
        start_level(next);
    else
        level();
}

void LVL_controller::menu() { engine().load_scene("MENU"); }

void LVL_controller::rewards() {
    auto& store = engine().store();
    // The static scene_int keeps its value here, until a controller's start reads the saved one
    // again.
    write(store, keys::scene_int, k_after_rewards_scene_number);
    store.flush();
    engine().load_scene("REWARDS");
}

void LVL_controller::shop() { engine().load_scene("SHOP"); }

void LVL_controller::claim_reward() {
    auto& store = engine().store();
    // Unlike the other keys, a first press creates the counter without reading it.
    check_saving = exists(store, keys::exit);
    if (check_saving) {
        count_exit = read(store, keys::exit);
    } else {
        write(store, keys::exit, keys::exit.created_as);
        store.flush();
    }
    // The counter stops at 6: a saved 5 still passes and becomes 6, and 6 is left alone.
    if (count_exit <= 5) {
        ++count_exit;
        engine().log().message("COUNT: " + std::to_string(count_exit));
        write(store, keys::exit, count_exit);
        store.flush();
    }
}

void LVL_controller::Rateus() {
    if (store_link.empty()) {
        engine().log().warning("Unable to open URL");
        return;
    }
    engine().open_url(store_link);
    auto& store = engine().store();
    write(store, keys::review, 1);
    store.flush();
    manual_review::go_review = true;
}

void LVL_controller::more_games() { engine().open_url(games_link); }

void LVL_controller::exit() { engine().quit(); }

void LVL_controller::medic_klik() {
    // Static, so the request outlives the reload that follows.
    life_script::klik_medic = true;
    m_reload_level();
}

void LVL_controller::watchads_klik() {
    life_script::klik_watchads = true;
    m_reload_level();
}

void LVL_controller::m_reload_level() {
    // The running level, not the last one chosen: a level entered any other
    // way than by its button would otherwise leave the player stuck.
    engine().load_scene(scene().name());
}

void LVL_controller::late_update() {
    // Presses at 0 s and 0.4 s bring click to 2 and quit; at 0 s and 0.6 s the routine has cleared
    // the first, so the second counts as 1 again.
    if (!pause_menu_object && engine().input().key_down("Escape")) {
        ++click;
        show_double_exit(true);
        start_routine(ClickTime());
    }
    if (click >= 2) engine().quit();
}

engine::Routine LVL_controller::ClickTime() {
    co_await engine::WaitSeconds{0.5f};
    click = 0;
    show_double_exit(false);
}

void LVL_controller::show_double_exit(bool shown) {
    set_shown(*this, double_exit, shown);
    engine::Object* label = double_exit ? double_exit->find_child("Label") : nullptr;
    engine::Text* words = label ? label->get<engine::Text>() : nullptr;
    if (!words) return;
    // The scene's own words are kept before the switch can overwrite them; start makes the first
    // call, so this precedes a key press. Pointer use later puts them back.
    if (m_touch_exit_words.empty()) m_touch_exit_words = words->text;
    // Told in the words of the last thing the player pressed.
    switch (engine().input().device_in_use()) {
    case engine::InputDevice::keyboard:
        words->text = "Press Esc again to quit";
        break;
    case engine::InputDevice::gamepad:
        words->text = "Press B again to quit";
        break;
    case engine::InputDevice::pointer:
        words->text = m_touch_exit_words;
        break;
    }
}

} // namespace game
