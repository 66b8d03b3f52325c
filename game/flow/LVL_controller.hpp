#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

#include <string>

namespace engine {
class Object;
}

namespace game {

// Behind the navigation controls of every screen: level numbering and scene
// names, starting levels, menus, the double back-key exit, store pages, the
// claim counter and the two revive controls.
class LVL_controller final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<LVL_controller>& type);

    // Shared game flags.
    static inline Flag<int> scene_int{
        0,
        {"LVL_controller::scene_int",
         "Mirror of \"scene_int\": loaded by LVL_controller when it starts and set by its level buttons; "
         "check_level opens the level it numbers."}};
    static inline Flag<bool> restart_level{
        false,
        {"LVL_controller::restart_level",
         "Raised by collide_death one second after a death; lowered by life_script when it starts and after a "
         "revive; read by no script."}};

    engine::ObjectRef double_exit;
    // A level's pause menu: where one is set, the back key pauses instead of quitting.
    engine::ObjectRef pause_menu_object;
    int click = 0;
    int count_exit = 0;
    int int_panel1_temp = 0;
    int int_panel2_temp = 0;
    bool check_saving = false;
    std::string games_link;
    std::string store_link;

    LVL_controller();

    void start() override;
    void late_update() override;

    void check_level();
    void level();
    // The level after the one being played, where it is open; else the level select.
    void next_level();
    void menu();
    void rewards();
    void shop();
    void claim_reward();
    void Rateus();
    void more_games();
    void exit();
    void medic_klik();
    void watchads_klik();

    // "LVL_01" onwards for the levels' numbers, "REWARDS" for its number, "" for anything else.
    static std::string scene_name_for(int number);

private:
    // Behind each level button's operation, "scene_01" onwards.
    void start_level(int number);
    void m_reload_level();
    engine::Routine ClickTime();
    void show_double_exit(bool shown);

    // The notice's words as the scene gives them, for touch.
    std::string m_touch_exit_words;
};

} // namespace game
