#include "game/state/game_flags.hpp"

#include "game/enemies/enemy_script.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/panel_level.hpp"
#include "game/player/Bears_hideunhide.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/player/life_script.hpp"
#include "game/player/player_audio.hpp"
#include "game/player/select_char_ingame.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/ChestUnlock.hpp"
#include "game/rewards/DailyRewardsInterface.hpp"
#include "game/rewards/ResourceTracker.hpp"
#include "game/rewards/chicken_feed.hpp"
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
#include "game/state/flag_registry.hpp"

namespace game {

namespace {
// Taken before main, while every flag still holds its initial value.
const bool g_registered = [] {
    FlagRegistry::add(Bears_hideunhide::bears_death);
    FlagRegistry::add(Bears_hideunhide::naik);
    FlagRegistry::add(Bears_hideunhide::bears_climb);
    FlagRegistry::add(BuyingSystem::money);
    FlagRegistry::add(BuyingSystem::update);
    FlagRegistry::add(BuyingSystem::spincoins);
    FlagRegistry::add(Camera_follow_dumper::gate);
    FlagRegistry::add(Camera_follow_dumper::change_cam);
    FlagRegistry::add(Cameramid_follow_dumper::change_cam);
    FlagRegistry::add(ChestUnlock::update_coins_drone);
    FlagRegistry::add(chicken_feed::klik_feed);
    FlagRegistry::add(chicken_feed::buy_chicken_feed);
    FlagRegistry::add(DailyRewardsInterface::coins_unit);
    FlagRegistry::add(FR_script::awal);
    FlagRegistry::add(Gate_open::gate);
    FlagRegistry::add(Gate_open::gate_toopen);
    FlagRegistry::add(Gate_open::gate_toclose);
    FlagRegistry::add(googleplayscript::finish_lvl);
    FlagRegistry::add(Level::level_finish);
    FlagRegistry::add(life_script::Health_int);
    FlagRegistry::add(life_script::medic_int);
    FlagRegistry::add(life_script::kena_hit);
    FlagRegistry::add(life_script::kena_fire);
    FlagRegistry::add(life_script::klik_watchads);
    FlagRegistry::add(life_script::klik_medic);
    FlagRegistry::add(life_script::add_medic);
    FlagRegistry::add(LIFT::player_onlift1);
    FlagRegistry::add(LIFT::player_onlift2);
    FlagRegistry::add(LIFT::finish_lift);
    FlagRegistry::add(LVL_controller::scene_int);
    FlagRegistry::add(LVL_controller::restart_level);
    FlagRegistry::add(manual_review::for_review);
    FlagRegistry::add(manual_review::go_review);
    FlagRegistry::add(panel_level::int_panel1);
    FlagRegistry::add(panel_level::int_panel2);
    FlagRegistry::add(panel_level::pan1_beli);
    FlagRegistry::add(panel_level::pan2_beli);
    FlagRegistry::add(parent_fly1::player_ontrain);
    FlagRegistry::add(parent_fly1::player_ontrain2);
    FlagRegistry::add(parent_fly1::player_finishtrain);
    FlagRegistry::add(parent_fly1::player_finishtrain2);
    FlagRegistry::add(parent_train::player_ontrain);
    FlagRegistry::add(parent_train::player_finishtrain);
    FlagRegistry::add(parent_train::switch_on);
    FlagRegistry::add(parent_ship::player_onship);
    FlagRegistry::add(parent_ship::player_finishtrain);
    FlagRegistry::add(parent_ship::switch_on);
    FlagRegistry::add(player_audio::on_victory);
    FlagRegistry::add(player_audio::on_getfish);
    FlagRegistry::add(player_audio::on_player_gethit);
    FlagRegistry::add(player_audio::on_wrongklik);
    FlagRegistry::add(player_audio::on_playerdie);
    FlagRegistry::add(player_audio::on_coinflow);
    FlagRegistry::add(player_audio::on_axedrop);
    FlagRegistry::add(player_audio::on_shield);
    FlagRegistry::add(ResourceTracker::valuemoney);
    FlagRegistry::add(select_char_ingame::select_char);
    FlagRegistry::add(select_char_ingame::sword_slash);
    FlagRegistry::add(spin_ads_button::spin_sudah);
    FlagRegistry::add(spin_ads_button::count_ads_int);
    FlagRegistry::add(ThirdPersonCharacter::kanan);
    FlagRegistry::add(timer_gate::gate_timer);
    FlagRegistry::add(enemy_script::bear_in);
    FlagRegistry::add(enemy_script::pos_enemy_int);
    FlagRegistry::add(enemy_script::update_enemy_pos);
    return true;
}();
} // namespace

void reset_game_flags() {
    (void)g_registered;
    FlagRegistry::reset_all();
}

} // namespace game
