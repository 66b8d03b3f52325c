/*
 * Follows a daily reward calendar from the offer through the claim to the payment, with time under
 * the test's control. Calendar installs a settable clock in the engine and loads a scene made from
 * a reward list; the calendar then weighs the saved day and claim time against that clock and
 * shows an offer or a countdown. A claim goes through the window's button, saves the day and time
 * in the store, and reaches BuyingSystem on the following frame. A test that changes the clock or
 * the store by hand must therefore call open() or run frames before it looks at the result.
 */
#include "game/rewards/DailyRewards.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/view/layout.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/DailyRewardUI.hpp"
#include "game/rewards/DailyRewardsInterface.hpp"
#include "tests/game/rewards/test_clock.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;

// `rewards` is pasted in as it stands, so it must be a JSON array. The cell template is inactive
// and sits outside the grid, so the grid's children are just the day cells, one for each reward.
// The shop is there to take the coins that a claim pays.
std::string calendar_scene(const std::string& rewards, bool debug) {
    return R"({"objects": [
        {"name": "Calendar", "components": [
            {"type": "DailyRewards", "rewards": )" +
           rewards + R"(},
            {"type": "DailyRewardsInterface", "canvas": "Window", "dailyRewardTemplate": "Calendar/Window/Cell",
             "dailyRewardsGroup": "Calendar/Window/Scroll/Grid", "scrollRect": "Calendar/Window/Scroll", "buttonClaim": "Calendar/Window/Claim",
             "buttonClose": "Calendar/Window/Close", "textTimeDue": "Calendar/Window/Due", "panelReward": "Calendar/Window/Got",
             "textReward": "Calendar/Window/Got/Text", "imageReward": "Calendar/Window/Got/Picture",
             "buttonCloseReward": "Calendar/Window/Got/Close", "panelDebug": "Calendar/Window/Debug",
             "buttonAdvanceHour": "Calendar/Window/Debug/Hour", "isDebug": )" +
           (debug ? "true" : "false") + R"(}],
         "children": [{"name": "Window", "children": [
            {"name": "Scroll", "components": [{"type": "ScrollView", "content": "Calendar/Window/Scroll/Grid"}],
             "children": [{"name": "Grid", "components": [{"type": "GridLayout"}]}]},
            {"name": "Cell", "active": false, "components": [{"type": "DailyRewardUI", "textDay": "Calendar/Window/Cell/Day",
                "textReward": "Calendar/Window/Cell/Amount", "imageRewardBackground": "Calendar/Window/Cell",
                "imageReward": "Calendar/Window/Cell/Picture"}, {"type": "Image"}],
             "children": [{"name": "Day", "components": [{"type": "Text"}]},
                          {"name": "Amount", "components": [{"type": "Text"}]},
                          {"name": "Picture", "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]}]},
            {"name": "Claim", "components": [{"type": "Button"}]},
            {"name": "Close", "components": [{"type": "Button"}]},
            {"name": "Due", "components": [{"type": "Text"}]},
            {"name": "Got", "active": false, "children": [
                {"name": "Text", "components": [{"type": "Text"}]},
                {"name": "Picture", "components": [{"type": "Image"}]},
                {"name": "Close", "components": [{"type": "Button"}]}]},
            {"name": "Debug", "children": [{"name": "Hour", "components": [{"type": "Button"}]}]}]}]},
        {"name": "Shop", "components": [{"type": "BuyingSystem", "PriceText": "/Balance", "medictext": "/Kits"}]},
        {"name": "Balance", "components": [{"type": "Text"}]},
        {"name": "Kits", "components": [{"type": "Text"}]}
    ]})";
}

// Days 1 to 4 pay 100 times the day number, so a test can work out the sum from the day alone. Day
// 5 has a quantity of 0: it names a unit and pays no coins.
const std::string k_five_days = R"([{"unit": "coins", "reward": 100}, {"unit": "coins", "reward": 200},
    {"unit": "coins", "reward": 300}, {"unit": "coins", "reward": 400}, {"unit": "crown", "reward": 0}])";

struct Calendar : test::Harness {
    test::TestClock clock;
    std::string rewards;
    bool debug = false;

    // The clock is installed before open(), because the calendar reads it as the scene starts.
    // From 10:00 on the 23rd, the third claim of claim_up_to falls on the 25th at the same hour.
    explicit Calendar(std::string list = k_five_days) : rewards(std::move(list)) {
        clock.set_local(2026, 12, 23, 10);
        engine().set_clock(&clock);
        open();
    }
    // The engine holds a bare pointer to `clock`, and members are destroyed before the Harness
    // base. Letting go here keeps the engine from reading a dead clock while the harness is torn
    // down.
    ~Calendar() { engine().set_clock(nullptr); }
    // The rewards screen opened afresh, reading the clock as it stands.
    void open() {
        // The text is built anew on each call, so a change to `rewards` or `debug` shows only
        // after the next open(). The objects are replaced, so references from timer() or cell()
        // must not be kept across it.
        load_text(calendar_scene(rewards, debug));
        frames(1);
    }
    game::DailyRewards& timer() { return *object("Calendar").get<game::DailyRewards>(); }
    // Days count from 1 and children from 0. The index is not checked, so `day` must lie between 1
    // and the length of the list.
    game::DailyRewardUI& cell(int day) {
        return *object("Calendar/Window/Scroll/Grid").children()[day - 1]->get<game::DailyRewardUI>();
    }
    bool claimable() { return active("Calendar/Window/Claim"); }
    // The extra frame is needed because the coins arrive on the frame after the press. The result
    // is false if the button could not be pressed.
    bool claim() {
        const bool pressed = click("Calendar/Window/Claim");
        frames(1);
        return pressed;
    }
    // Claims day 1 and then each next day a day later, up to `day`.
    void claim_up_to(int day) {
        // A wrong day on offer stops the helper before it claims. A failed ASSERT leaves only this
        // function, though; the calling test carries on.
        for (int d = 1; d <= day; ++d) {
            if (d > 1) {
                // Exactly 24 hours is enough for the next day to be offered. The clock does not
                // move after the last claim, so callers can measure from that instant.
                clock.advance(24h);
                open();
            }
            ASSERT_EQ(timer().availableReward, d);
            ASSERT_TRUE(claim());
        }
    }
    std::string due() { return text("Calendar/Window/Due"); }
    // Real time passing with the screen open: the device clock moves with the frames.
    void pass(float s) {
        // The time passed is `s` rounded up to whole frames. The clock moves before the frame
        // runs, so that frame already sees the new time.
        for (float t = 0.0f; t < s; t += k_frame) {
            clock.advance(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<float>(k_frame)));
            frames(1);
        }
    }
};

TEST(DailyRewards, FreshInstallOffersDayOneAtOnce) {
    Calendar h;
    EXPECT_EQ(h.timer().availableReward, 1);
    EXPECT_TRUE(h.active("Calendar/Window"));
    EXPECT_TRUE(h.claimable());
    EXPECT_FALSE(h.active("Calendar/Window/Close"));
    EXPECT_EQ(h.due(), "You can claim your reward!");
    ASSERT_EQ(h.object("Calendar/Window/Scroll/Grid").children().size(), 5u);
    // This path leads to the first cell; the later ones are reached by index through cell().
    EXPECT_EQ(h.text("Calendar/Window/Scroll/Grid/Cell/Day"), "Day 1");
    EXPECT_EQ(h.text("Calendar/Window/Scroll/Grid/Cell/Amount"), "100 coins");
    EXPECT_EQ(h.cell(1).state, game::DailyRewardState::UNCLAIMED_AVAILABLE);
    EXPECT_EQ(h.cell(2).state, game::DailyRewardState::UNCLAIMED_UNAVAILABLE);
    EXPECT_EQ(h.cell(5).reward.unit, "crown");
    EXPECT_FALSE(h.active("Calendar/Window/Debug"));
}

TEST(DailyRewards, ClaimOfDayThreeCountsDownThenOffersDayFourThenDayOne) {
    Calendar h;
    h.claim_up_to(3);
    const auto claimed = h.clock.time;
    const std::string claimed_at = h.store().read_string("LastRewardTime");
    EXPECT_EQ(claimed_at, "2026-12-25T10:00:00.0000000+00:00");
    EXPECT_EQ(h.store().read_int("LastReward"), 3);
    EXPECT_EQ(h.store().pending_changes(), 0u);
    // About half a second in, 23:59:59.5 is left. The display cuts off the part second instead of
    // rounding it up to 24:00:00.
    h.pass(0.5f);
    EXPECT_EQ(h.due(), "Come back in 23:59:59 for your next reward");
    EXPECT_EQ(h.cell(3).state, game::DailyRewardState::CLAIMED);
    EXPECT_FALSE(h.claimable());

    struct Case {
        std::chrono::seconds after;
        int offered;
        const char* due;
    };
    const Case cases[] = {{23h, 0, "Come back in 01:00:00 for your next reward"},
                          {24h + 1s, 4, "You can claim your reward!"},
                          {47h + 1s, 4, "You can claim your reward!"},
                          {48h + 1s, 1, "You can claim your reward!"},
                          // A clock set back by more than a day counts as one set forward.
                          {-25h, 4, "You can claim your reward!"}};
    // Each case counts from the same claim and none of them claims, so the saved day stays 3. The
    // last case depends on that: it follows the one that offers day 1 and must still come to day
    // 4. Up to 24 hours after the claim there is a countdown, from then until 48 hours the next
    // day, and after that day 1.
    for (const Case& c : cases) {
        h.clock.time = claimed + c.after;
        h.open();
        EXPECT_EQ(h.timer().availableReward, c.offered) << c.after.count() << " h";
        EXPECT_EQ(h.due(), c.due) << c.after.count() << " h";
        EXPECT_EQ(h.claimable(), c.offered > 0) << c.after.count() << " h";
    }
}

TEST(DailyRewards, CountdownRunsOnRealTimeAndOpensTheNextDayWhenItEnds) {
    Calendar h;
    h.claim();
    // Two seconds are left when the screen opens. The 2.1 seconds of frames below cross the end of
    // the countdown with no second open(), so the open window itself has to switch to the offer.
    h.clock.advance(24h - 2s);
    h.open();
    EXPECT_EQ(h.due(), "Come back in 00:00:02 for your next reward");
    h.pass(2.1f);
    EXPECT_EQ(h.due(), "You can claim your reward!");
    EXPECT_TRUE(h.claimable());
    EXPECT_EQ(h.timer().availableReward, 2);
}

// On the rewards screen the calendar keeps to the device clock: one moved on
// while the game was away (no frames ran: paused, out of focus), and frames
// that come slower than the frame time the game takes for them.
TEST(DailyRewards, RewardsScreenCountdownFollowsTheDeviceClock) {
    struct Case {
        const char* what;
        std::chrono::milliseconds clock_per_frame;
        int frames;
        const char* due;
        int offered;
    };
    // Both cases start from a countdown of 24 hours. A jump of 25 hours within one frame ends it,
    // while ten frames of one second leave 24:00:00 less 10 seconds, which is 23:59:50, whatever
    // frame time the game assumes.
    const Case cases[] = {
        {"away for 25 h", 25h, 1, "You can claim your reward!", 2},
        {"ten frames of a second each", 1000ms, 10, "Come back in 23:59:50 for your next reward", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::TestClock clock;
        clock.set_local(2026, 12, 23, 10);
        h.engine().set_clock(&clock);
        h.load("REWARDS");
        h.frames(1);
        ASSERT_TRUE(h.click("Canvas/Calendar/Button claim"));
        h.frames(1);
        for (int frame = 0; frame < c.frames; ++frame) {
            clock.advance(c.clock_per_frame);
            h.frames(1);
        }
        EXPECT_EQ(h.text("Canvas/Calendar/Due"), c.due);
        EXPECT_EQ(h.object("Calendar").get<game::DailyRewards>()->availableReward, c.offered);
        // `clock` was declared after the harness and is destroyed first, so the engine has to let
        // go of it here.
        h.engine().set_clock(nullptr);
    }
}

// The screen opened with day 4 on offer and left open as the 48 hours pass:
// from then on it offers day 1, and a press pays day 1.
TEST(DailyRewards, AWindowLeftOpenPastTheFortyEightHoursOffersAndPaysDayOne) {
    Calendar h;
    h.claim_up_to(3);
    // Two seconds of the 48 hours remain. pass(1.0f) leaves about one, so day 4 still stands; the
    // further 1.5 seconds end about half a second past the limit, and the offer falls back to day
    // 1.
    h.clock.advance(48h - 2s);
    h.open();
    EXPECT_EQ(h.timer().availableReward, 4);
    EXPECT_EQ(h.cell(3).state, game::DailyRewardState::CLAIMED);
    h.pass(1.0f);
    EXPECT_EQ(h.cell(4).state, game::DailyRewardState::UNCLAIMED_AVAILABLE) << "still inside the 48 hours";

    h.pass(1.5f);
    EXPECT_EQ(h.timer().availableReward, 1);
    EXPECT_EQ(h.cell(1).state, game::DailyRewardState::UNCLAIMED_AVAILABLE);
    for (int day = 2; day <= 5; ++day)
        EXPECT_EQ(h.cell(day).state, game::DailyRewardState::UNCLAIMED_UNAVAILABLE) << day;
    EXPECT_TRUE(h.claimable());
    EXPECT_EQ(h.due(), "You can claim your reward!");

    // Taken as a difference because days 1 to 3 have already paid. The press must add the 100
    // coins of day 1, not the 400 of day 4.
    const int before = game::BuyingSystem::money;
    ASSERT_TRUE(h.claim());
    EXPECT_EQ(h.store().read_int("LastReward"), 1);
    EXPECT_EQ(game::BuyingSystem::money, before + 100);
    EXPECT_FALSE(h.claimable());
}

TEST(DailyRewards, TheLastDayStartsTheCalendarOverWithNoDayClaimed) {
    Calendar h;
    h.claim_up_to(5);
    // The run of days is not broken here, as only 24 hours have gone by. There is no day 6, so the
    // offer wraps round to day 1 and the old claimed marks must go.
    h.clock.advance(24h);
    h.open();
    EXPECT_EQ(h.timer().availableReward, 1);
    for (int day = 2; day <= 5; ++day) EXPECT_NE(h.cell(day).state, game::DailyRewardState::CLAIMED) << day;
}

TEST(DailyRewards, ALastRewardBeyondAShortenedListStartsTheCalendarOver) {
    Calendar h;
    h.claim_up_to(4);
    // The save says day 4, but the list loaded by the next open() has two days. The saved day then
    // counts as none, `lastReward` reads 0, and the claim stores day 1.
    h.rewards = R"([{"unit": "coins", "reward": 100}, {"unit": "coins", "reward": 200}])";
    h.clock.advance(24h);
    h.open();
    EXPECT_EQ(h.timer().availableReward, 1);
    EXPECT_EQ(h.timer().lastReward, 0);
    EXPECT_TRUE(h.claim());
    EXPECT_EQ(h.store().read_int("LastReward"), 1);
}

TEST(DailyRewards, ASecondPressForOneDayLogsTheErrorAndPaysNothing) {
    Calendar h;
    h.claim();
    EXPECT_EQ(game::BuyingSystem::money, 100);
    // Calls the timer directly, since the claim button is hidden after the first press. The frame
    // that follows gives a wrongly queued payment the chance to show up.
    h.timer().ClaimPrize();
    h.frames(1);
    EXPECT_TRUE(h.log().contains("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(game::BuyingSystem::money, 100);
    EXPECT_EQ(h.store().read_int("coins"), 100);
}

TEST(DailyRewards, ADailyRewardPaysItsQuantityOnTheNextFrameAndCountsTheRate) {
    Calendar h;
    // The constructor has already loaded a scene, so open() is needed for the shop to pick up the
    // 40 coins. The balance then runs 140, 340, 640, 1040.
    h.store().write_int("coins", 40);
    h.open();
    for (int day = 1; day <= 4; ++day) {
        if (day > 1) {
            h.clock.advance(24h);
            h.open();
        }
        const int before = game::BuyingSystem::money;
        ASSERT_TRUE(h.claim());
        EXPECT_EQ(game::BuyingSystem::money, before + 100 * day) << day;
        EXPECT_EQ(h.store().read_int("coins"), before + 100 * day) << day;
        EXPECT_EQ(h.text("Calendar/Window/Got/Text"), "You got " + std::to_string(100 * day) + " coins!");
        // The counter goes up by one with each of these claims and stops at 3, so the four days
        // save 1, 2, 3 and 3.
        EXPECT_EQ(h.store().read_int("rate"), std::min(day, 3)) << day;
    }
}

TEST(DailyRewards, AQuantityOfZeroShowsItsUnitPaysNothingAndIsStillSaved) {
    // With a quantity of 0 the message leaves the number out, and neither the coins nor the rate
    // counter moves. The day is saved all the same, so the reward cannot be claimed again at once.
    Calendar h(R"([{"unit": "crown", "reward": 0}])");
    h.store().write_int("coins", 70);
    h.open();
    ASSERT_TRUE(h.claim());
    EXPECT_EQ(h.text("Calendar/Window/Got/Text"), "You got crown!");
    EXPECT_EQ(game::BuyingSystem::money, 70);
    EXPECT_EQ(h.store().read_int("LastReward"), 1);
    EXPECT_EQ(h.store().read_int("rate"), 0);
    EXPECT_EQ(h.store().pending_changes(), 0u);
}

TEST(DailyRewards, ClaimTimeWrittenInOneZoneReadsTheSameInAnother) {
    Calendar h;
    h.clock.offset = 7h;
    h.clock.set_local(2026, 12, 23, 10);
    h.open();
    h.claim();
    EXPECT_EQ(h.store().read_string("LastRewardTime"), "2026-12-23T10:00:00.0000000+07:00");
    // Fifteen hours west, one instant, the same countdown.
    h.clock.offset = -8h;
    // The saved 10:00 at +07:00 is 19:00 on the 22nd at -08:00, so 23 hours later the local clock
    // reads 18:00 on the 23rd. Comparing the bare clock readings would give 8 hours gone and 16 to
    // wait; only comparing instants gives the one hour expected below.
    h.clock.advance(23h);
    h.open();
    EXPECT_EQ(h.due(), "Come back in 01:00:00 for your next reward");
    h.clock.advance(1h);
    h.open();
    EXPECT_EQ(h.timer().availableReward, 2);
}

TEST(DailyRewards, AnUnreadableClaimTimeIsNamedAndOffersDayOne) {
    Calendar h;
    h.store().write_string("LastRewardTime", "23.12.2026 10:00");
    // Day 3 would normally lead to day 4. Without a readable claim time the saved day is not used.
    h.store().write_int("LastReward", 3);
    h.open();
    EXPECT_EQ(h.timer().availableReward, 1);
    EXPECT_TRUE(h.log().contains("\"LastRewardTime\" holds \"23.12.2026 10:00\", which is no date; day 1 is offered"));
}

TEST(DailyRewards, DebugControlsMoveTheClockAndAreShownOnlyInDebug) {
    Calendar h;
    h.claim();
    EXPECT_FALSE(h.active("Calendar/Window/Debug"));
    h.debug = true;
    h.open();
    EXPECT_TRUE(h.active("Calendar/Window/Debug"));
    // The test's clock stands still here, so the 24 hours come from the button alone, one for each
    // press. The claim then saves the hours added as DebugTime.
    for (int hour = 0; hour < 24; ++hour) ASSERT_TRUE(h.click("Calendar/Window/Debug/Hour"));
    EXPECT_EQ(h.timer().availableReward, 2);
    h.claim();
    EXPECT_EQ(h.store().read_int("DebugTime"), 24);
}

TEST(DailyRewards, OnlyOneCalendarLivesAtATime) {
    Calendar h;
    // This load replaces the scene from the constructor, so `instance` has to move on to A. B
    // finds the place taken and its whole object is removed, not just the component.
    h.load_text(R"({"objects": [{"name": "A", "components": [{"type": "DailyRewards"}]},
                                {"name": "B", "components": [{"type": "DailyRewards"}]}]})");
    h.frames(1);
    EXPECT_EQ(game::DailyRewardsCore::instance, h.object("A").get<game::DailyRewards>());
    EXPECT_EQ(h.scene().find("B"), nullptr);
}

TEST(DailyRewards, FormattedTimeShowsTwoDigitHoursMinutesAndSeconds) {
    EXPECT_EQ(game::DailyRewardsCore::GetFormattedTime(std::chrono::duration_cast<game::Ticks>(3h + 4min + 5s)),
              "03:04:05");
    EXPECT_EQ(game::DailyRewardsCore::GetFormattedTime(game::Ticks(0)), "00:00:00");
}

} // namespace
