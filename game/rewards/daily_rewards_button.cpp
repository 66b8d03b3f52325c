/*
 * Reads the date text saved at the last press of the spin control and shows the button unless less
 * than a whole day has passed.
 */
#include "game/rewards/daily_rewards_button.hpp"

#include "engine/core/engine.hpp"
#include "game/rewards/date_text.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<daily_rewards_button> registration("daily_rewards_button");

void daily_rewards_button::describe(engine::TypeBuilder<daily_rewards_button>& type) {
    type.field("spin_button", &daily_rewards_button::spin_button);
}

void daily_rewards_button::start() {
    saved = read(engine().store(), keys::klikdate_rewards);
    // Without a saved press the button stays as the scene has it.
    if (saved.empty()) return;
    const auto& clock = engine().clock();
    // Text that no longer fits the device's pattern counts as year 1, which gives a large day
    // count.
    const Instant clicked = parse_general(saved, clock.general_pattern()).value_or(earliest_date());
    // The cast drops the part day: 23 hours 59 minutes gives 0, 24 hours gives 1.
    days = std::chrono::duration_cast<std::chrono::days>(local_now(clock).wall() - clicked).count();
    engine().log().message("Days since first launch_rewards:" + std::to_string(days));
    // A prize left on the wheel waits there, so the way to it stays open.
    set_shown(*this, spin_button, days != 0 || read(engine().store(), keys::spin_unpaid) != 0);
}

} // namespace game
