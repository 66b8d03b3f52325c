#include "game/state/game_flags.hpp"

#include "game/enemies/enemy_script.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/player/life_script.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GameFlags, StartValuesAndOneCallPutsThemAllBack) {
    game::reset_game_flags();
    EXPECT_TRUE(game::ThirdPersonCharacter::kanan);
    EXPECT_FALSE(game::life_script::kena_hit);
    EXPECT_EQ(game::BuyingSystem::money, 0);
    game::ThirdPersonCharacter::kanan = false;
    game::life_script::kena_hit = true;
    game::BuyingSystem::money = 500;
    game::enemy_script::pos_enemy_int = 3;
    game::LVL_controller::scene_int = 12;
    game::reset_game_flags();
    EXPECT_TRUE(game::ThirdPersonCharacter::kanan);
    EXPECT_FALSE(game::life_script::kena_hit);
    EXPECT_EQ(game::BuyingSystem::money, 0);
    EXPECT_EQ(game::enemy_script::pos_enemy_int, 0);
    EXPECT_EQ(game::LVL_controller::scene_int, 0);
}

TEST(GameFlags, SceneLoadsLeaveFlagsAlone) {
    test::Harness h;
    h.load("MENU");
    game::ThirdPersonCharacter::kanan = false;
    game::BuyingSystem::spincoins = true;
    h.engine().load_scene("LEVEL");
    h.frames(2);
    EXPECT_EQ(h.scene().name(), "LEVEL");
    EXPECT_FALSE(game::ThirdPersonCharacter::kanan);
    EXPECT_TRUE(game::BuyingSystem::spincoins);
}

} // namespace
