#pragma once

#include "game/rewards/DailyRewardsCore.hpp"

#include <string>
#include <vector>

namespace game {

// One day's reward of the calendar.
struct Reward {
    std::string unit;
    // 0 or less: a reward without a quantity, which pays no coins.
    int reward = 0;
    std::string sprite;

    // "100 coins", or the unit alone without a quantity.
    std::string display_text() const;
    // Reads a list of {"unit": text, "reward": n, "sprite": file}, every key optional.
    static std::string read_list(std::vector<Reward>& out, const engine::Json& j);
};

// The claim rule: the next day may be claimed 24 hours after the last claim,
// until 48 hours after it; later, or after the last day, day 1 again.
class DailyRewards final : public DailyRewardsCore {
public:
    static void describe(engine::TypeBuilder<DailyRewards>& type);

    std::vector<Reward> rewards;
    Instant lastRewardTime = earliest_date();
    int availableReward = 0;
    int lastReward = 0;
    bool keepOpen = true;
    Subscribers<int> onClaimPrize;
    Ticks debugTime{0};

    void awake() override;
    void start() override;
    void on_destroy() override;

    void CheckRewards();
    void ClaimPrize();
    // Day `day`'s reward; null for a day the list does not hold.
    const Reward* GetReward(int day) const;
    // Until the next claim opens; zero or less once it has.
    Ticks GetTimeDifference() const;
    void Reset();

private:
    // `now` with the test offset.
    LocalTime m_current() const;
};

} // namespace game
