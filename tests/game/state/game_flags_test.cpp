/*
 * Guards the game's shared static flags: one call resets them, the generated flag map lists them,
 * they can be used like plain values, and a scene load leaves them alone. The first two tests run
 * over the table from every_flag(), which is kept by hand, so a new flag has to be entered there
 * too. The flags belong to the process and not to a harness, so a value set in one test is still
 * there in the next; tests that count on starting values call reset_game_flags() first.
 */
#include "game/state/game_flags.hpp"

#include "game/enemies/enemy_script.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/flow/panel_level.hpp"
#include "game/player/Bears_hideunhide.hpp"
#include "game/player/life_script.hpp"
#include "game/player/player_audio.hpp"
#include "game/player/select_char_ingame.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/ChestUnlock.hpp"
#include "game/rewards/chicken_feed.hpp"
#include "game/rewards/DailyRewardsInterface.hpp"
#include "game/rewards/ResourceTracker.hpp"
#include "game/rewards/spin_ads_button.hpp"
#include "game/services/googleplayscript.hpp"
#include "game/services/manual_review.hpp"
#include "game/world/Camera_follow_dumper.hpp"
#include "game/world/Cameramid_follow_dumper.hpp"
#include "game/world/FR_script.hpp"
#include "game/world/Gate_open.hpp"
#include "game/world/LIFT.hpp"
#include "game/world/parent_fly1.hpp"
#include "game/world/parent_ship.hpp"
#include "game/world/parent_train.hpp"
#include "game/world/timer_gate.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// One flag reduced to a name and two closures, so that bool and int flags fit in one vector and
// the tests need not know which is which.
struct FlagCase {
    const char* name;
    // Must leave the flag at a value that at_start rejects, or the reset test would prove nothing
    // for it.
    std::function<void()> change;
    std::function<bool()> at_start;
};

// The parameter is a non-const reference, so it binds only to a real bool and not to a converted
// copy; this also lets the type of the flag choose between the two overloads. Pass start as true
// for a flag whose initial value is true.
FlagCase flag(const char* name, bool& value, bool start = false) {
    // value is captured by reference, so the closures work on the flag itself, which is static and
    // outlives them. start is copied because the parameter is gone once this function returns.
    // With start true, change writes false and at_start waits for true.
    return {name, [&value, start] { value = !start; }, [&value, start] { return value == start; }};
}

FlagCase flag(const char* name, int& value) {
    // Any number but 0 would do here; 7 only has to differ from the initial value.
    return {name, [&value] { value = 7; }, [&value] { return value == 0; }};
}

// Every shared flag by its own name: false and 0 at the start, except kanan.
std::vector<FlagCase> every_flag() {
    // The names are written out as literals because the map test searches for them exactly; a
    // misspelt one fails there even though its flag is reset correctly.
    return {
        flag("Bears_hideunhide::bears_climb", game::Bears_hideunhide::bears_climb),
        flag("Bears_hideunhide::bears_death", game::Bears_hideunhide::bears_death),
        flag("Bears_hideunhide::naik", game::Bears_hideunhide::naik),
        flag("BuyingSystem::money", game::BuyingSystem::money),
        flag("BuyingSystem::spincoins", game::BuyingSystem::spincoins),
        flag("BuyingSystem::update", game::BuyingSystem::update),
        flag("Camera_follow_dumper::change_cam", game::Camera_follow_dumper::change_cam),
        flag("Camera_follow_dumper::gate", game::Camera_follow_dumper::gate),
        flag("Cameramid_follow_dumper::change_cam", game::Cameramid_follow_dumper::change_cam),
        flag("ChestUnlock::update_coins_drone", game::ChestUnlock::update_coins_drone),
        flag("chicken_feed::buy_chicken_feed", game::chicken_feed::buy_chicken_feed),
        flag("chicken_feed::klik_feed", game::chicken_feed::klik_feed),
        flag("DailyRewardsInterface::coins_unit", game::DailyRewardsInterface::coins_unit),
        flag("enemy_script::bear_in", game::enemy_script::bear_in),
        flag("enemy_script::pos_enemy_int", game::enemy_script::pos_enemy_int),
        flag("enemy_script::update_enemy_pos", game::enemy_script::update_enemy_pos),
        flag("FR_script::awal", game::FR_script::awal),
        flag("Gate_open::gate", game::Gate_open::gate),
        flag("Gate_open::gate_toclose", game::Gate_open::gate_toclose),
        flag("Gate_open::gate_toopen", game::Gate_open::gate_toopen),
        flag("googleplayscript::finish_lvl", game::googleplayscript::finish_lvl),
        flag("Level::level_finish", game::Level::level_finish),
        flag("life_script::Health_int", game::life_script::Health_int),
        flag("life_script::add_medic", game::life_script::add_medic),
        flag("life_script::kena_fire", game::life_script::kena_fire),
        flag("life_script::kena_hit", game::life_script::kena_hit),
        flag("life_script::klik_medic", game::life_script::klik_medic),
        flag("life_script::klik_watchads", game::life_script::klik_watchads),
        flag("life_script::medic_int", game::life_script::medic_int),
        flag("LIFT::finish_lift", game::LIFT::finish_lift),
        flag("LIFT::player_onlift1", game::LIFT::player_onlift1),
        flag("LIFT::player_onlift2", game::LIFT::player_onlift2),
        flag("LVL_controller::restart_level", game::LVL_controller::restart_level),
        flag("LVL_controller::scene_int", game::LVL_controller::scene_int),
        flag("manual_review::for_review", game::manual_review::for_review),
        flag("manual_review::go_review", game::manual_review::go_review),
        flag("panel_level::int_panel1", game::panel_level::int_panel1),
        flag("panel_level::int_panel2", game::panel_level::int_panel2),
        flag("panel_level::pan1_beli", game::panel_level::pan1_beli),
        flag("panel_level::pan2_beli", game::panel_level::pan2_beli),
        flag("parent_fly1::player_finishtrain", game::parent_fly1::player_finishtrain),
        flag("parent_fly1::player_finishtrain2", game::parent_fly1::player_finishtrain2),
        flag("parent_fly1::player_ontrain", game::parent_fly1::player_ontrain),
        flag("parent_fly1::player_ontrain2", game::parent_fly1::player_ontrain2),
        flag("parent_ship::player_finishtrain", game::parent_ship::player_finishtrain),
        flag("parent_ship::player_onship", game::parent_ship::player_onship),
        flag("parent_ship::switch_on", game::parent_ship::switch_on),
        flag("parent_train::player_finishtrain", game::parent_train::player_finishtrain),
        flag("parent_train::player_ontrain", game::parent_train::player_ontrain),
        flag("parent_train::switch_on", game::parent_train::switch_on),
        flag("player_audio::on_axedrop", game::player_audio::on_axedrop),
        flag("player_audio::on_coinflow", game::player_audio::on_coinflow),
        flag("player_audio::on_getfish", game::player_audio::on_getfish),
        flag("player_audio::on_player_gethit", game::player_audio::on_player_gethit),
        flag("player_audio::on_playerdie", game::player_audio::on_playerdie),
        flag("player_audio::on_jump", game::player_audio::on_jump),
        flag("player_audio::on_shield", game::player_audio::on_shield),
        flag("player_audio::on_victory", game::player_audio::on_victory),
        flag("player_audio::on_wrongklik", game::player_audio::on_wrongklik),
        flag("ResourceTracker::valuemoney", game::ResourceTracker::valuemoney),
        flag("select_char_ingame::select_char", game::select_char_ingame::select_char),
        flag("select_char_ingame::sword_slash", game::select_char_ingame::sword_slash),
        flag("spin_ads_button::count_ads_int", game::spin_ads_button::count_ads_int),
        flag("spin_ads_button::spin_sudah", game::spin_ads_button::spin_sudah),
        flag("ThirdPersonCharacter::kanan", game::ThirdPersonCharacter::kanan, true),
        flag("timer_gate::gate_timer", game::timer_gate::gate_timer),
    };
}

TEST(GameFlags, EveryFlagStartsAtItsInitialValueAndOneCallPutsThemAllBack) {
    const auto flags = every_flag();
    // Earlier tests in the same process may have left flags changed, so the first check needs a
    // reset before it.
    game::reset_game_flags();
    for (const auto& f : flags) EXPECT_TRUE(f.at_start()) << f.name << " does not start at its initial value";
    // Every flag is moved off its initial value before the second reset. Without this step a flag
    // that the reset misses would still look correct in the last loop.
    for (const auto& f : flags) f.change();
    game::reset_game_flags();
    // All flags are changed first and checked only after the single call, so the test also notices
    // if resetting one flag disturbed another.
    for (const auto& f : flags) EXPECT_TRUE(f.at_start()) << f.name << " is not put back: it is not declared as a Flag";
}

// The map is built from the notes the declarations carry: a note that names
// another flag, or a flag left out, would send a reader to the wrong place.
TEST(GameFlags, TheFlagMapNamesEveryFlagOnceByItsOwnName) {
    // The map is plain text with one table row per flag, so the checks below are string searches
    // and a count of line ends.
    const std::string map = game::flag_map_markdown();
    const auto flags = every_flag();
    for (const auto& f : flags) {
        // The bars and backticks close the name on both sides. Without them "Gate_open::gate"
        // would also be found inside "Gate_open::gate_toopen", and the check for a second row
        // would fail for no reason.
        const std::string row = std::string("| `") + f.name + "` |";
        const auto at = map.find(row);
        // This has to be fatal: with at equal to npos, at + 1 wraps round to 0 and the next search
        // would start from the beginning.
        ASSERT_NE(at, std::string::npos) << f.name << " is not in the map by its own name";
        // Searching from one past the first hit skips that row and finds only a repeat.
        EXPECT_EQ(map.find(row, at + 1), std::string::npos) << f.name << " is in the map twice";
    }
    // Every flag but the tests' own switch, level_moments::hold_time.
    EXPECT_EQ(std::count(map.begin(), map.end(), '\n'), 10 + flags.size() + 1);
}

TEST(GameFlags, FlagsAreUsedLikeTheirValues) {
    game::reset_game_flags();
    // Compound assignment, increment and negation each read the flag and write it back. From the
    // reset value 0, 300 less 50 gives 250, and the increment gives 1.
    game::BuyingSystem::money += 300;
    game::BuyingSystem::money -= 50;
    ++game::life_script::medic_int;
    game::life_script::kena_hit = !game::life_script::kena_hit;
    EXPECT_EQ(game::BuyingSystem::money, 250);
    EXPECT_EQ(game::life_script::medic_int, 1);
    EXPECT_TRUE(game::life_script::kena_hit);
}

TEST(GameFlags, SceneLoadsLeaveFlagsAlone) {
    test::Harness h;
    h.load("MENU");
    // Both values are the opposite of the initial ones, so a reset hidden in the scene load would
    // show in the checks below.
    game::ThirdPersonCharacter::kanan = false;
    game::BuyingSystem::spincoins = true;
    h.engine().load_scene("LEVEL");
    h.frames(2);
    // Without this check the test could pass simply because the second scene had never been
    // loaded.
    EXPECT_EQ(h.scene().name(), "LEVEL");
    EXPECT_FALSE(game::ThirdPersonCharacter::kanan);
    EXPECT_TRUE(game::BuyingSystem::spincoins);
}

} // namespace
