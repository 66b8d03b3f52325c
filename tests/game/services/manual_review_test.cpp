/*
 * Walks the rating prompt through its life with two static flags: `for_review` asks for the panel
 * and `go_review` puts it away. The script lowers both within a frame, and a followed rating link
 * is remembered in the store, so later scenes stay quiet. The flags outlive a scene, which is why
 * a leftover one is tested too.
 */
#include "game/services/manual_review.hpp"

#include "game/flow/LVL_controller.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

const char* const k_review = R"({"objects": [
    {"name": "LVL_controller", "components": [{"type": "LVL_controller"}]},
    {"name": "Prompts", "components": [{"type": "manual_review", "review": "/Canvas/Review"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Review", "components": [{"type": "UiRect"}, {"type": "Image"}], "children": [
            {"name": "Rate", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button", "on_click": [
                {"target": "/LVL_controller", "script": "LVL_controller", "op": "Rateus"}]}]}]}]}]})";

bool panel_shown(test::Harness& h) { return h.active("Canvas/Review"); }

TEST(ManualReview, AFinishedLevelAsksUntilTheRatingLinkWasFollowed) {
    test::Harness h;
    h.load_text(k_review);
    h.frames(1);
    EXPECT_FALSE(panel_shown(h));
    // The fallback is -1, so reading 0 proves that the key was created, and no pending changes
    // that it was flushed.
    EXPECT_EQ(h.store().read_int("review", -1), 0);
    EXPECT_EQ(h.store().pending_changes(), 0u);

    game::manual_review::for_review = true;
    h.frames(1);
    EXPECT_TRUE(panel_shown(h));
    EXPECT_FALSE(game::manual_review::for_review);

    h.object("/LVL_controller").get<game::LVL_controller>()->store_link = "https://example.org/bearblade";
    ASSERT_TRUE(h.click("Canvas/Review/Rate"));
    h.frames(1);
    EXPECT_FALSE(panel_shown(h));
    EXPECT_FALSE(game::manual_review::go_review);

    // The second round shows that the first reload did not wipe the stored rating.
    for (int scene = 0; scene < 2; ++scene) {
        h.load_text(k_review);
        h.frames(1);
        game::manual_review::for_review = true;
        h.frames(1);
        EXPECT_FALSE(panel_shown(h)) << "rated already";
    }
}

TEST(ManualReview, AFinishAndTheRatingLinkInOneFrameEndHidden) {
    test::Harness h;
    h.load_text(k_review);
    h.frames(1);
    // With both requests raised together, hiding wins and neither flag is left for a later frame.
    game::manual_review::for_review = true;
    game::manual_review::go_review = true;
    h.frames(1);
    EXPECT_FALSE(panel_shown(h));
    EXPECT_FALSE(game::manual_review::for_review);
    EXPECT_FALSE(game::manual_review::go_review);
}

TEST(ManualReview, AFinishLeftFromAnotherSceneIsClearedAtCreation) {
    test::Harness h;
    // Raised before the load; were it kept, the panel would open on the first frame.
    game::manual_review::for_review = true;
    h.load_text(k_review);
    h.frames(2);
    EXPECT_FALSE(panel_shown(h));
    EXPECT_FALSE(game::manual_review::for_review);
}

} // namespace
