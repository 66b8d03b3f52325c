/*
 * Keeps the calendar's clock and finds or makes its one instance. The device clock is read once by
 * m_read_clock, after which TickTime has to be called each frame to move it on.
 */
#include "game/rewards/DailyRewardsCore.hpp"

#include "engine/core/engine.hpp"
#include "game/rewards/DailyRewards.hpp"

#include <cstdio>

namespace game {

DailyRewards& DailyRewardsCore::get_instance(engine::Scene& scene) {
    if (!instance) instance = scene.find_script<DailyRewards>();
    if (!instance) {
        engine::Object& holder = scene.create_object("DailyRewards");
        holder.set_active(false);
        // Assigned here directly, so the caller gets an instance without depending on awake having
        // run.
        instance = &holder.add<DailyRewards>();
    }
    return *instance;
}

void DailyRewardsCore::m_read_clock() {
    now = local_now(engine().clock());
    isInitialized = true;
}

void DailyRewardsCore::TickTime() {
    if (!isInitialized) return;
    now.instant += std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(engine().time().unscaled_delta));
}

std::string DailyRewardsCore::GetFormattedTime(Ticks span) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // Whole days are dropped: 90061 seconds, or 25:01:01, give "01:01:01".
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace game
