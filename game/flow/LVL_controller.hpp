#pragma once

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
    static inline Flag<int> scene_int{0};
    static inline Flag<bool> restart_level{false};

    engine::Object* double_exit = nullptr;
    // A level's pause menu: where one is set, the back key pauses instead of quitting.
    engine::Object* pause_menu_object = nullptr;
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

    void scene_01() { start_level(1); }
    void scene_02() { start_level(2); }
    void scene_03() { start_level(3); }
    void scene_04() { start_level(4); }
    void scene_05() { start_level(5); }
    void scene_06() { start_level(6); }
    void scene_07() { start_level(7); }
    void scene_08() { start_level(8); }
    void scene_09() { start_level(9); }
    void scene_10() { start_level(10); }
    void scene_11() { start_level(11); }
    void scene_12() { start_level(12); }
    void scene_13() { start_level(13); }
    void scene_14() { start_level(14); }
    void scene_15() { start_level(15); }
    void scene_16() { start_level(16); }
    void scene_17() { start_level(17); }
    void scene_18() { start_level(18); }
    void check_level();
    void level();
    void menu();
    void rewards();
    void shop();
    void claim_reward();
    void Rateus();
    void more_games();
    void exit();
    void medic_klik();
    void watchads_klik();

    // "LVL_01" … "LVL_18" for 1 … 18, "REWARDS" for 19, "" for anything else.
    static std::string scene_name_for(int number);

private:
    void start_level(int number);
    void m_reload_level();
    engine::Routine ClickTime();
    void show_double_exit(bool shown);
};

} // namespace game
