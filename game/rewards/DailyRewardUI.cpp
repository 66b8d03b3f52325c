/*
 * Draws one calendar cell from its day, reward and state. awake() takes the unclaimed colour from
 * the picture; after the data is set, Initialize() writes the texts and picture, and Refresh()
 * colours the background from the state.
 */
#include "game/rewards/DailyRewardUI.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<DailyRewardUI> registration("DailyRewardUI");

void DailyRewardUI::describe(engine::TypeBuilder<DailyRewardUI>& type) {
    type.field("showRewardName", &DailyRewardUI::showRewardName)
        .field("textDay", &DailyRewardUI::textDay)
        .field("textReward", &DailyRewardUI::textReward)
        .field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
        .field("imageReward", &DailyRewardUI::imageReward)
        .field("colorClaim", &DailyRewardUI::colorClaim);
}

void DailyRewardUI::awake() {
    // Without a picture the white default stays.
    if (has_ref(*this, imageReward)) colorUnclaimed = imageReward->color;
}

void DailyRewardUI::Initialize() {
    if (has_ref(*this, textDay)) textDay->text = "Day " + std::to_string(day);
    if (has_ref(*this, textReward)) {
        // An amount below 1 marks a reward without a count: 0 with unit "Key" shows "Key", while
        // 50 with "Coins" shows "50 Coins", or "50" when showRewardName is off.
        if (reward.reward < 1)
            textReward->text = reward.unit;
        else if (showRewardName)
            textReward->text = std::to_string(reward.reward) + " " + reward.unit;
        else
            textReward->text = std::to_string(reward.reward);
    }
    if (has_ref(*this, imageReward)) imageReward->picture_file = reward.sprite;
}

void DailyRewardUI::Refresh() {
    if (!has_ref(*this, imageRewardBackground)) return;
    // Available and claimed days share colorClaim.
    imageRewardBackground->color = state == DailyRewardState::UNCLAIMED_UNAVAILABLE ? colorUnclaimed : colorClaim;
}

} // namespace game
