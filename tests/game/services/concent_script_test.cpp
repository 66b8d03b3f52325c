/*
 * Checks that a consent panel comes up at each start until it is accepted, and that the answer
 * outlives a restart. The saved key "privacy" carries the state: it reads 0 while the question is
 * open, and accepting hides the panel and saves at once. The buttons are clicked as a player
 * would, through the operations wired to them in the scene text.
 */
#include "game/services/concent_script.hpp"

#include "engine/store/store.hpp"
#include "game/state/links.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

// ACTIVE is a placeholder and not valid JSON, so the text has to go through consent_scene before
// it is loaded.
const char* const k_consent = R"({"objects": [
    {"name": "Consent", "components": [{"type": "concent_script", "concent": "/Canvas/Concent"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Concent", "active": ACTIVE, "components": [{"type": "UiRect"}, {"type": "Image"}], "children": [
            {"name": "Oke", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button", "on_click": [
                {"target": "/Consent", "script": "concent_script", "op": "oke"}]}]},
            {"name": "Policy", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button", "on_click": [
                {"target": "/Consent", "script": "concent_script", "op": "goto_privacy"}]}]}]}]}]})";

std::string consent_scene(bool panel_active) {
    std::string scene = k_consent;
    // The 6 is the length of the placeholder. The search is case-sensitive, so the lower-case
    // "active" key in front of it is not matched.
    scene.replace(scene.find("ACTIVE"), 6, panel_active ? "true" : "false");
    return scene;
}

TEST(ConcentScript, AskedAtEveryStartUntilAcceptedAlsoAfterARestart) {
    // The store is kept on disk because the second half opens it again from its file.
    test::Harness h({.store_on_disk = true, .asset_dir = {}});
    // The second start finds the 0 saved by the first and must still ask, so being shown once does
    // not count as an answer.
    for (int start = 0; start < 2; ++start) {
        h.load_text(consent_scene(false));
        h.frames(1);
        EXPECT_TRUE(h.active("Canvas/Concent")) << "start " << start;
    }
    EXPECT_EQ(h.store().read_int("privacy", -1), 0);
    ASSERT_TRUE(h.click("Canvas/Concent/Policy"));
    EXPECT_TRUE(h.log().contains(std::string("Open URL: ") + game::Links::privacy_page));
    EXPECT_TRUE(h.active("Canvas/Concent")) << "reading the policy is no consent";
    ASSERT_TRUE(h.click("Canvas/Concent/Oke"));
    EXPECT_FALSE(h.active("Canvas/Concent"));
    EXPECT_EQ(h.store().pending_changes(), 0u);

    // A restart: the store opened again from its file.
    h.engine().set_store(nullptr);
    h.engine().set_store(engine::Store::open(h.data_dir(), h.log()));
    // The panel is active in the scene this time, so finding it hidden proves that the saved
    // answer closed it.
    h.load_text(consent_scene(true));
    h.frames(1);
    EXPECT_FALSE(h.active("Canvas/Concent"));
}

// With 7, neither open nor accepted, the script must not touch the panel. Trying both starting
// states shows that it neither opens nor closes it.
TEST(ConcentScript, AnUnknownSavedValueLeavesThePanelAsTheSceneHasIt) {
    for (const bool active : {false, true}) {
        test::Harness h;
        h.store().write_int("privacy", 7);
        h.load_text(consent_scene(active));
        h.frames(1);
        EXPECT_EQ(h.active("Canvas/Concent"), active);
    }
}

} // namespace
