/*
 * Adds the quantity of each claimed reward to a running total in the store, listening to the
 * calendar while enabled.
 */
#include "game/rewards/IntegrationDailyRewards.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/rewards/DailyRewards.hpp"
#include "game/state/saved_keys.hpp"

namespace game {

const engine::TypeRegistration<IntegrationDailyRewards> registration("IntegrationDailyRewards");

void IntegrationDailyRewards::on_enable() {
    // Creates the calendar if the scene has none.
    DailyRewardsCore::get_instance(scene()).onClaimPrize.subscribe(this, [this](int day) { m_on_claim(day); });
}

void IntegrationDailyRewards::on_disable() {
    // Uses the pointer directly, because get_instance could create a calendar just to unsubscribe
    // from it.
    if (DailyRewardsCore::instance) DailyRewardsCore::instance->onClaimPrize.unsubscribe(this);
}

void IntegrationDailyRewards::m_on_claim(int day) {
    const Reward* reward = DailyRewardsCore::instance->GetReward(day);
    if (!reward) return;
    engine().log().message(reward->unit + " " + std::to_string(reward->reward));
    auto& store = engine().store();
    // A saved 100 and a reward of 50 give 150.
    write(store, keys::MY_REWARD_KEY, read(store, keys::MY_REWARD_KEY) + reward->reward);
    store.flush();
}

} // namespace game
