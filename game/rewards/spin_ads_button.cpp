/*
 * Switches the controls around the wheel and keeps a saved count of claimed prizes. update() waits
 * for the spin_sudah request, then counts, saves and shows the further-spin button.
 * saving_date_klik() shows the same button but saves the date of the press and leaves the count
 * alone.
 */
#include "game/rewards/spin_ads_button.hpp"

#include "engine/core/engine.hpp"
#include "game/rewards/date_text.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<spin_ads_button> registration("spin_ads_button");

void spin_ads_button::describe(engine::TypeBuilder<spin_ads_button>& type) {
    type.field("button_must_ads", &spin_ads_button::button_must_ads)
        .field("button_go_spin", &spin_ads_button::button_go_spin)
        .field("button_stop_klik", &spin_ads_button::button_stop_klik)
        .op("saving_date_klik", &spin_ads_button::saving_date_klik)
        .op("klik_watchads", &spin_ads_button::klik_watchads)
        .op("go_spin", &spin_ads_button::go_spin);
}

void spin_ads_button::start() {
    set_shown(*this, button_must_ads, false);
    set_shown(*this, button_go_spin, true);
    set_shown(*this, button_stop_klik, false);
    auto& store = engine().store();
    // Asked before load_or_create(), which creates a missing key and would make the answer yes
    // every time.
    const bool existed = exists(store, keys::count_ads_int);
    count_ads_int = load_or_create(store, keys::count_ads_int);
    if (existed) engine().log().message("count_ads_int: " + std::to_string(count_ads_int));
}

void spin_ads_button::update() {
    if (!spin_sudah) return;
    count_ads_int += 1;
    engine().log().message("count_ads_int=" + std::to_string(count_ads_int));
    auto& store = engine().store();
    write(store, keys::count_ads_int, count_ads_int);
    store.flush();
    // The count carries over between visits: a loaded 2 becomes 3 at the first claim here.
    if (count_ads_int == 3) {
        set_shown(*this, button_stop_klik, true);
        engine().log().message("GOOD");
    }
    set_shown(*this, button_must_ads, true);
    // Left raised, the flag would count the same claim again on the next frame.
    spin_sudah = false;
}

void spin_ads_button::saving_date_klik() {
    const auto& clock = engine().clock();
    // Uses the device's general pattern because daily_rewards_button parses this key with it.
    saved = general_text(local_now(clock), clock.general_pattern());
    auto& store = engine().store();
    write(store, keys::klikdate_rewards, saved);
    store.flush();
    set_shown(*this, button_must_ads, true);
}

void spin_ads_button::klik_watchads() { set_shown(*this, button_must_ads, false); }

} // namespace game
