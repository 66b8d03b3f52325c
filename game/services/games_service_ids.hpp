#pragma once

namespace game {

// The game's identifiers on the games service, as it registered them there.
struct GamesServiceIds {
    static constexpr const char* achievement_level = "bearblade.achievement.level";
    static constexpr const char* leaderboard_coins = "bearblade.leaderboard.coins";
};

} // namespace game
