#pragma once

#include "engine/services/games_views.hpp"

namespace game {

// The game's identifiers on the games service, as it registered them there,
// and the titles they were registered with.
struct GamesServiceIds {
    static constexpr const char* achievement_level = "bearblade.achievement.level";
    static constexpr const char* leaderboard_coins = "bearblade.leaderboard.coins";

    static engine::GamesCatalog catalog() {
        return {{{achievement_level, "Levels conquered"}}, {{leaderboard_coins, "Coins"}}};
    }
};

} // namespace game
