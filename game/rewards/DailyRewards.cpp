/*
 * Decides which daily reward can be claimed and records claims. One object is kept as the shared
 * instance; its start() reads the clock, loads the debug offset, and lets CheckRewards() compare
 * the shifted time with the last saved claim. The result is availableReward, where 0 means nothing
 * to claim yet. ClaimPrize() notifies listeners, saves the claim and runs the check again, which
 * closes the day.
 */
#include "game/rewards/DailyRewards.hpp"

#include "engine/core/engine.hpp"
#include "game/state/saved_keys.hpp"

#include <cmath>

namespace game {

const engine::TypeRegistration<DailyRewards> registration("DailyRewards");

std::string Reward::display_text() const { return reward >= 1 ? std::to_string(reward) + " " + unit : unit; }

// Returns an empty string on success and otherwise a message naming the faulty entry. The list is
// resized before parsing, so after an error it holds the entries read so far and defaults for the
// rest.
std::string Reward::read_list(std::vector<Reward>& out, const engine::Json& j) {
    if (!j.is_array()) return "expected a list of rewards";
    out.assign(j.size(), Reward{});
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = "reward " + std::to_string(i) + ": ";
        if (!j[i].is_object()) return at + "expected an object";
        for (const auto& [key, value] : j[i].items()) {
            if (key == "unit" && value.is_string())
                out[i].unit = value.get<std::string>();
            else if (key == "reward" && value.is_number_integer())
                out[i].reward = value.get<int>();
            else if (key == "sprite" && value.is_string())
                out[i].sprite = value.get<std::string>();
            else
                return at + "unknown key or value of the wrong kind: \"" + key + "\"";
        }
    }
    return {};
}

void DailyRewards::describe(engine::TypeBuilder<DailyRewards>& type) {
    type.field_custom("rewards", [](DailyRewards& d, const engine::Json& j,
                                    engine::RefSink&) { return Reward::read_list(d.rewards, j); })
        .field("keepOpen", &DailyRewards::keepOpen)
        .field_custom("isSingleton", [](DailyRewards& d, const engine::Json& j, engine::RefSink&) -> std::string {
            if (!j.is_boolean()) return "expected true or false";
            d.isSingleton = j.get<bool>();
            return {};
        });
}

void DailyRewards::awake() {
    if (isSingleton && instance && instance != this) {
        // A later duplicate removes itself and leaves instance pointing to the first object.
        scene().destroy(object());
        return;
    }
    instance = this;
}

void DailyRewards::on_destroy() {
    // The test matters for duplicates: their destruction must not clear the pointer to the
    // surviving object.
    if (instance == this) instance = nullptr;
}

void DailyRewards::start() {
    // Keeps a duplicate from reading the store or raising onInitialize.
    if (instance != this) return;
    // The clock and debugTime must both be set before CheckRewards(), which uses their sum as the
    // current time.
    m_read_clock();
    debugTime = std::chrono::hours(read(engine().store(), keys::DebugTime));
    CheckRewards();
    onInitialize.raise(false, "");
}

LocalTime DailyRewards::m_current() const { return {now.instant + debugTime, now.offset}; }

void DailyRewards::CheckRewards() {
    auto& store = engine().store();
    auto& log = engine().log();
    const std::string text = read(store, keys::LastRewardTime);
    lastReward = read(store, keys::LastReward);
    if (text.empty()) {
        // No saved claim time means nothing was claimed yet, so day 1 is open at once.
        availableReward = 1;
        return;
    }
    if (const auto parsed = parse_round_trip(text)) {
        lastRewardTime = *parsed;
    } else {
        log.warning("DailyRewards: \"LastRewardTime\" holds \"" + text + "\", which is no date; day 1 is offered");
        // The huge gap from this date leads to the reset branch below, which offers day 1.
        lastRewardTime = earliest_date();
    }
    const Ticks elapsed = m_current().instant - lastRewardTime;
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(elapsed).count();
    log.message(" Last claim was " + std::to_string(hours) + " hours ago.");
    // Both steps round down to whole units: 23 hours give 0 and nothing is offered, 24 to 47 give
    // 1 and the series goes on, 48 give 2 and it starts over. The sign is dropped, so a saved time
    // 5 hours ahead also counts as 0.
    const long long days = std::llabs(hours) / 24;
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // A day the list does not hold (a list shortened since the claim, a
        // damaged key) counts as the last day: the calendar starts over.
        if (lastReward < 0 || lastReward >= static_cast<int>(rewards.size())) {
            availableReward = 1;
            lastReward = 0;
        } else {
            // With seven rewards, a last claim of day 3 offers day 4, while day 7 equals the list
            // size and takes the branch above back to day 1.
            availableReward = lastReward + 1;
            log.message(" Player can claim prize " + std::to_string(availableReward));
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        log.message(" Prize reset ");
    }
}

void DailyRewards::ClaimPrize() {
    auto& log = engine().log();
    if (availableReward >= 1) {
        // Listeners run before anything is saved and receive the day number, counted from 1.
        onClaimPrize.raise(availableReward);
        const Reward* reward = GetReward(availableReward);
        log.message(" Reward [" + (reward ? reward->display_text() : std::string()) + "] Claimed!");
        auto& store = engine().store();
        write(store, keys::LastReward, availableReward);
        // This time includes debugTime, so the offset is saved with it; otherwise the next start
        // would compare a shifted claim with an unshifted clock.
        write(store, keys::LastRewardTime, round_trip_text(m_current()));
        write(store, keys::DebugTime,
              static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(debugTime).count()));
        // Flushed here: a reward without coins has no credit to flush it, and
        // a claim must not come back after the game is killed.
        store.flush();
    } else {
        log.error("Error! The player is trying to claim the same reward twice.");
    }
    // The claim just saved is less than a day old, so this sets availableReward to 0 and a
    // repeated call ends in the error above.
    CheckRewards();
}

// Days count from 1 and the list from 0. A day outside the list gives null, which callers must
// handle; the pointer is valid only while the list is unchanged.
const Reward* DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
    return &rewards[static_cast<std::size_t>(day - 1)];
}

// Time left until 24 hours after the last claim: 10 hours after it the result is 14 hours, and
// after 30 hours it is minus 6.
Ticks DailyRewards::GetTimeDifference() const { return lastRewardTime + std::chrono::hours(24) - m_current().instant; }

// Removes only the saved keys; availableReward and debugTime stay in memory, and CheckRewards()
// must run again before day 1 is offered.
void DailyRewards::Reset() {
    auto& store = engine().store();
    store.remove(keys::LastReward.name);
    store.remove(keys::LastRewardTime.name);
    store.remove(keys::DebugTime.name);
    store.flush();
}

} // namespace game
