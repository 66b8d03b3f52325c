#pragma once

namespace game {

// The level numbering that saved "scene_int" holds: 1 to `k_level_count` name
// the levels "LVL_01" onwards; the two numbers after them mean screens in
// saved progress and keep their values.
inline constexpr int k_level_count = 18;
inline constexpr int k_rewards_scene_number = 19;
inline constexpr int k_after_rewards_scene_number = 20;
static_assert(k_level_count < k_rewards_scene_number,
              "a level numbered like a saved screen would open the wrong scene from old saves");

} // namespace game
