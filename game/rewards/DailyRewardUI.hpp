/*
 * Declares a calendar cell and the three states a day can have. The cell works nothing out about
 * dates: day, reward and state are public inputs, to be set before Initialize() and Refresh() read
 * them.
 */
#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/rewards/DailyRewards.hpp"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

// One day's cell of the calendar.
class DailyRewardUI final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<DailyRewardUI>& type);

    bool showRewardName = true;
    engine::ComponentRef<engine::Text> textDay;
    engine::ComponentRef<engine::Text> textReward;
    engine::ComponentRef<engine::Image> imageRewardBackground;
    engine::ComponentRef<engine::Image> imageReward;
    engine::Vec4 colorClaim{1.0f, 0.85f, 0.3f, 1.0f};
    // Not registered in describe(); awake() replaces it with the picture's colour when there is
    // one.
    engine::Vec4 colorUnclaimed{1.0f, 1.0f, 1.0f, 1.0f};
    int day = 1;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

    void awake() override;

    void Initialize();
    // Has to be called after each change of state, since nothing here watches the field.
    void Refresh();
};

} // namespace game
