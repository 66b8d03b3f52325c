/*
 * Checks that the button to the prize wheel stays hidden for 24 hours after a spin click, and that
 * the date text behind this rule can be read back. Each button test puts a click time or a prize
 * in the harness's store, loads the menu scene and runs a frame, so the script decides from what
 * is stored. Where elapsed time matters, a test::TestClock replaces the engine's clock before the
 * first scene is loaded. The date_text test calls the formatting and parsing functions directly,
 * with no scene.
 */
#include "game/rewards/daily_rewards_button.hpp"

#include "game/rewards/date_text.hpp"
#include "game/rewards/spin_ads_button.hpp"
#include "tests/game/rewards/test_clock.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const char* k_menu = R"({"objects": [
    {"name": "Menu", "components": [{"type": "daily_rewards_button", "spin_button": "Rewards"}]},
    {"name": "Rewards"},
    {"name": "Spins", "components": [{"type": "spin_ads_button"}]}
]})";

TEST(daily_rewards_button, HiddenOnTheDayOfTheSpinClickAndShownFromADayLater) {
    // Day-first and month-first patterns alike read back what they wrote.
    for (const char* pattern : {"%m/%d/%y %H:%M:%S", "%d.%m.%Y %H:%M:%S", "%Y-%m-%d %H:%M:%S"}) {
        test::Harness h;
        test::TestClock clock;
        clock.pattern = pattern;
        clock.offset = 2h;
        // 09:00 local time at an offset of 2h makes the instant 07:00 UTC, so a click text written
        // without the offset would show the wrong hour and fail the comparison below.
        clock.set_local(2026, 3, 4, 9);
        h.engine().set_clock(&clock);
        h.load_text(k_menu);
        h.frames(1);
        EXPECT_TRUE(h.active("Rewards")) << pattern << ": no click stored, as the scene has it";
        h.object("Spins").get<game::spin_ads_button>()->saving_date_klik();
        EXPECT_EQ(h.store().read_string("klikdate_rewards"),
                  game::general_text({game::Instant(std::chrono::floor<game::Ticks>(clock.time)), 2h}, pattern));
        EXPECT_EQ(h.store().pending_changes(), 0u);

        struct Case {
            std::chrono::seconds after;
            bool shown;
        };
        const auto clicked = clock.time;
        // One minute short of a day still hides the button and exactly 24h shows it, so the limit
        // is inclusive. The -1h case is a clock set back behind the click, which must not count as
        // a day gone by.
        for (const Case& c : {Case{0s, false}, Case{23h + 59min, false}, Case{24h, true}, Case{-1h, false}}) {
            clock.time = clicked + c.after;
            h.load_text(k_menu);
            h.frames(1);
            EXPECT_EQ(h.active("Rewards"), c.shown) << pattern << " after " << c.after.count() << " s";
        }
        // The clock is declared after h and so is destroyed before it; detaching it here keeps the
        // engine from holding a pointer to a dead clock while h is torn down.
        h.engine().set_clock(nullptr);
    }
}

// Leaving the wheel before claiming its prize keeps the prize for the next
// visit; the button to it shows on the day of that spin too.
TEST(daily_rewards_button, APrizeLeftOnTheWheelKeepsTheButtonShown) {
    test::Harness h;
    h.load_text(k_menu);
    h.frames(1);
    h.object("Spins").get<game::spin_ads_button>()->saving_date_klik();
    // The click saved just above would hide the button by itself, so only the unpaid prize can
    // make the last check pass.
    h.store().write_int("spin_unpaid", 100);
    h.load_text(k_menu);
    h.frames(1);
    EXPECT_TRUE(h.active("Rewards"));
}

TEST(daily_rewards_button, AnUnreadableClickTimeShowsTheButton) {
    test::Harness h;
    h.store().write_string("klikdate_rewards", "yesterday at noon");
    // Rewards starts inactive here, so it can be active at the end only if the script switched it
    // on.
    h.load_text(R"({"objects": [{"name": "Menu", "components": [{"type": "daily_rewards_button",
        "spin_button": "Rewards"}]}, {"name": "Rewards", "active": false}]})");
    h.frames(1);
    EXPECT_TRUE(h.active("Rewards"));
}

TEST(date_text, RoundTripTextNamesOneInstantWhateverTheZone) {
    const game::Instant instant =
        game::Instant(std::chrono::sys_days(std::chrono::year(2026) / 12 / 23)) + 10h + game::Ticks(1234567);
    struct Case {
        std::chrono::minutes offset;
        const char* text;
    };
    // The offset moves the written date as well as the hour: 10:00 UTC at -11h is 23:00 on the day
    // before. Parsing must undo this and give the same instant for each row.
    for (const Case& c :
         {Case{0min, "2026-12-23T10:00:00.1234567+00:00"}, Case{7h, "2026-12-23T17:00:00.1234567+07:00"},
          Case{-(9h + 30min), "2026-12-23T00:30:00.1234567-09:30"}, Case{-11h, "2026-12-22T23:00:00.1234567-11:00"}}) {
        EXPECT_EQ(game::round_trip_text({instant, c.offset}), c.text);
        EXPECT_EQ(game::parse_round_trip(c.text), instant) << c.text;
    }
    EXPECT_EQ(game::parse_round_trip("2026-12-23T10:00:00.1234567Z"), instant);
    // Among the rejected texts are a month 13, a time without a zone and a valid time with words
    // after it: the parser must consume the whole text and may not assume a zone.
    for (const char* bad : {"", "23.12.2026 10:00:00", "2026-13-01T00:00:00.0000000+00:00",
                            "2026-12-23T10:00:00.1234567", "2026-12-23T10:00:00.1234567+00:00 and more"})
        EXPECT_FALSE(game::parse_round_trip(bad)) << bad;
}

} // namespace
