/*
 * Drives the games service script against a scripted service that records reports and answers
 * sign-ins only when a test queues an answer. A finish travels through the static flag finish_lvl:
 * a test raises it, the script notices it on a frame, reports progress and score, stores the
 * highest level reported and lowers the flag. Sign-in runs the other way: the script asks once per
 * scene, and a successful answer on a later frame shows the trophy and leaderboard buttons. Frames
 * therefore have to be run between a cause and its check.
 */
#include "game/services/googleplayscript.hpp"

#include "engine/services/scripted_games_service.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/services/games_service_ids.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::GamesView;
using engine::SignInStatus;

// The trophy and leaderboard buttons are active in the scene text, so it is the script that hides
// them at load. "Sign in" is not among the script's fields and stays clickable throughout, which
// the retry test relies on.
const char* const k_games = R"({"objects": [
    {"name": "Games", "components": [
        {"type": "googleplayscript", "trophy": "/Canvas/Trophy", "leaderboard": "/Canvas/Board"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Trophy", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button", "on_click": [
            {"target": "/Games", "script": "googleplayscript", "op": "showachivementui"}]}]},
        {"name": "Board", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button", "on_click": [
            {"target": "/Games", "script": "googleplayscript", "op": "showleaderBoard"}]}]},
        {"name": "Sign in", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button", "on_click": [
            {"target": "/Games", "script": "googleplayscript", "op": "manual"}]}]}]}]})";

const char* const k_no_games = R"({"objects": [{"name": "Ground"}]})";

// Plays a level `level` to its finish in a scene holding the script.
void finish_level(test::Harness& h, int level) {
    // The level is flushed here so that a later check for zero pending changes speaks only of what
    // the script itself wrote.
    h.store().write_int("scene_int", level);
    h.store().flush();
    h.load_text(k_games);
    h.frames(1);
    // The flag is raised after a first frame, so the script has already started and must pick the
    // finish up while running.
    game::googleplayscript::finish_lvl = true;
    h.frames(1);
}

bool buttons_shown(test::Harness& h) { return h.active("Canvas/Trophy") && h.active("Canvas/Board"); }

TEST(Googleplayscript, AFinishReportsTheHighestLevelOnceAndTheCoinsEveryTime) {
    // Progress is sent only when the level beats the stored one: 3 after 5 and 5 after 5 send
    // nothing. An absent key behaves like 1, so a first finish of level 1 sends no progress but
    // still leaves 1 in the store.
    const struct {
        std::optional<int> reported_before; // "sceneplaygames_int", absent on a fresh install
        int level;
        std::optional<double> progress; // the float product, widened: 27.777775 and 99.99998 as floats
        int stored_after;
    } cases[] = {
        {std::nullopt, 5, 27.777774810791016, 5}, {5, 3, std::nullopt, 5},        {5, 5, std::nullopt, 5},
        {std::nullopt, 1, std::nullopt, 1},       {1, 18, 99.99998474121094, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        test::Harness h;
        if (c.reported_before) h.store().write_int("sceneplaygames_int", *c.reported_before);
        game::BuyingSystem::money = 740;
        finish_level(h, c.level);
        const auto& progress = h.games().progress_reports();
        if (c.progress) {
            ASSERT_EQ(progress.size(), 1u);
            EXPECT_EQ(progress[0].achievement, game::GamesServiceIds::achievement_level);
            // Exact equality is intended: the expected numbers are float results widened to
            // double, so doing the multiplication in double would already fail here.
            EXPECT_EQ(progress[0].percent, *c.progress);
            // Even level 18 gives 99.99998, so the reported percentage stays just under 100.
            EXPECT_LT(progress[0].percent, 100.0);
        } else {
            EXPECT_TRUE(progress.empty());
        }
        ASSERT_EQ(h.games().score_reports().size(), 1u);
        EXPECT_EQ(h.games().score_reports()[0].score, 740);
        EXPECT_EQ(h.games().score_reports()[0].leaderboard, game::GamesServiceIds::leaderboard_coins);
        EXPECT_EQ(h.store().read_int("sceneplaygames_int"), c.stored_after);
        EXPECT_EQ(h.store().pending_changes(), 0u);
        EXPECT_FALSE(game::googleplayscript::finish_lvl);
        // Further frames would send the score again if the script left the flag raised.
        h.frames(3);
        EXPECT_EQ(h.games().score_reports().size(), 1u) << "one finish, one report";
    }
}

TEST(Googleplayscript, ALaterLowerLevelReportsOnlyTheScore) {
    test::Harness h;
    finish_level(h, 5);
    finish_level(h, 3);
    ASSERT_EQ(h.games().progress_reports().size(), 1u);
    EXPECT_EQ(h.games().score_reports().size(), 2u);
    EXPECT_EQ(h.store().read_int("sceneplaygames_int"), 5);
}

TEST(Googleplayscript, AFinishLeftRaisedIsReportedByTheNextSceneWithTheScript) {
    test::Harness h;
    h.load_text(k_no_games);
    game::googleplayscript::finish_lvl = true;
    // No script in this scene reads the flag, so it stays raised through these frames and through
    // the load that follows.
    h.frames(3);
    EXPECT_TRUE(h.games().score_reports().empty());
    h.store().write_int("scene_int", 7);
    h.load_text(k_games);
    h.frames(1);
    ASSERT_EQ(h.games().progress_reports().size(), 1u);
    EXPECT_EQ(h.games().progress_reports()[0].percent, 38.888885498046875);
    EXPECT_EQ(h.games().score_reports().size(), 1u);
}

TEST(Googleplayscript, TheButtonsWaitForASuccessfulSignIn) {
    test::Harness h;
    h.load_text(k_games);
    // The service is activated during the load itself, before any frame, while the silent sign-in
    // is counted only after the first frame.
    EXPECT_EQ(h.games().activations(), 1);
    EXPECT_FALSE(h.active("Canvas/Trophy"));
    h.frames(1);
    EXPECT_EQ(h.games().silent_sign_ins(), 1);
    h.games().queue_sign_in_answer(SignInStatus::Success);
    EXPECT_FALSE(buttons_shown(h)) << "answered later, never inside the request";
    h.frames(1);
    EXPECT_TRUE(buttons_shown(h));
    EXPECT_TRUE(h.click("Canvas/Trophy"));
    EXPECT_TRUE(h.click("Canvas/Board"));
    EXPECT_EQ(h.games().views_shown(), (std::vector<GamesView>{GamesView::Achievements, GamesView::Leaderboard}));
    h.frames(5);
    EXPECT_EQ(h.games().silent_sign_ins(), 1) << "once per scene";
}

TEST(Googleplayscript, AFailedSignInKeepsTheButtonsHiddenAndCanBeRetried) {
    for (const SignInStatus failure : {SignInStatus::InternalError, SignInStatus::Cancelled}) {
        SCOPED_TRACE(engine::to_string(failure));
        test::Harness h;
        h.load_text(k_games);
        // An answer may be queued before anyone has asked; it waits for the request that the first
        // frame makes.
        h.games().queue_sign_in_answer(failure);
        h.frames(2);
        EXPECT_FALSE(h.active("Canvas/Trophy"));
        EXPECT_FALSE(h.active("Canvas/Board"));
        h.click("Canvas/Sign in");
        // Two clicks leave two requests open. Both are answered within one frame, the failure
        // first, and the later success must still show the buttons.
        h.click("Canvas/Sign in");
        EXPECT_EQ(h.games().interactive_sign_ins(), 2);
        h.games().queue_sign_in_answer(failure);
        h.games().queue_sign_in_answer(SignInStatus::Success);
        h.frames(1);
        EXPECT_TRUE(buttons_shown(h));
    }
}

TEST(Googleplayscript, ASignInAnsweredAfterItsAskerIsGoneDoesNoHarm) {
    test::Harness h;
    h.load_text(k_games);
    h.frames(1);
    // Only the script's object goes while the canvas stays, so a late success that still reached
    // the script's callback would show up as an active trophy button.
    h.scene().destroy(h.object("Games"));
    h.frames(1);
    h.games().queue_sign_in_answer(SignInStatus::Success);
    h.frames(2);
    EXPECT_FALSE(h.active("Canvas/Trophy"));

    // The second half replaces the whole scene, buttons included. There is nothing left to look
    // at, so the check is that the request was answered and no longer waits.
    h.load_text(k_games);
    h.frames(1);
    h.load_text(k_no_games);
    h.games().queue_sign_in_answer(SignInStatus::Success);
    h.frames(2);
    EXPECT_EQ(h.games().waiting_sign_ins(), 0u);
}

} // namespace
