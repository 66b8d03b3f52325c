/*
 * Clicks buttons in small scenes loaded from JSON text and checks who hears the click. Counter is
 * registered with its op before the scene text that names it is loaded, and its count tells how
 * often a handler reached it. Two tests take a target away, one with a frame run afterwards and
 * one without, and the third swaps in an audio backend that writes down the clips it is asked to
 * play.
 */
#include "engine/ui/button.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/script.hpp"
#include "engine/services/platform_services.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Counter final : public engine::Script {
public:
    int clicks = 0;
    void poke() { ++clicks; }
};

// A button aimed at a target the game destroys while the button stays, beside
// a template of the same kind that is copied after the target is gone, so the
// copy is likely built where the target used to be.
constexpr const char* k_scene = R"({"objects":[
    {"name":"target","components":[{"type":"Counter"}]},
    {"name":"keeper","components":[{"type":"Counter"}]},
    {"name":"template","active":false,"components":[{"type":"Counter"}]},
    {"name":"btn","components":[{"type":"Button","on_click":[
        {"target":"/target","script":"Counter","op":"poke"},{"target":"/keeper","script":"Counter","op":"poke"}]}]}]})";

TEST(Button, ClickAfterItsTargetIsDestroyedWarnsAndCallsTheOthers) {
    test::Harness h;
    h.engine().registry().add<Counter>("Counter").op("poke", &Counter::poke);
    h.load_text(k_scene);
    h.scene().destroy(h.object("target"));
    h.frames(1);
    engine::Object* copy = h.scene().instantiate(h.object("template"));
    ASSERT_NE(copy, nullptr);
    // With this name the copy sits at the path /target as well, so its count staying 0 shows that
    // a click does not pass to a new object just because it bears the old name.
    copy->set_name("target");
    copy->set_active(true);

    EXPECT_TRUE(h.click("btn"));
    EXPECT_EQ(copy->get<Counter>()->clicks, 0);
    EXPECT_EQ(h.object("keeper").get<Counter>()->clicks, 1);
    EXPECT_TRUE(h.log().contains("Button \"btn\": handler Counter.poke has no target"));
}

TEST(Button, ClickBetweenDestroyAndRemovalFindsNoTarget) {
    test::Harness h;
    h.engine().registry().add<Counter>("Counter").op("poke", &Counter::poke);
    h.load_text(k_scene);
    engine::Object& target = h.object("target");
    // No frame runs between this and the click, so the object can still be read through target
    // below, yet the handler must already treat it as gone.
    h.scene().destroy(target);
    EXPECT_TRUE(h.click("btn"));
    EXPECT_EQ(target.get<Counter>()->clicks, 0);
}

// Clicks under a canvas with a click sound are heard; other canvases stay quiet.
TEST(Button, AClickPlaysItsCanvasClickSound) {
    class Clips final : public engine::AudioBackend {
    public:
        std::vector<std::string> played;
        bool start(std::string&) override { return true; }
        int play(const std::string& clip, float, bool) override {
            played.push_back(clip);
            return -1;
        }
        void stop(int) override {}
        bool playing(int) const override { return false; }
        void set_volumes(float, float) override {}
        void play_music(const std::string&) override {}
        void stop_music() override {}
    };
    test::Harness h;
    // The engine's services take over the backend; audio is only a reference for reading the list
    // afterwards.
    auto& audio = h.engine().services().use_audio(std::make_unique<Clips>());
    h.load_text(R"({"objects":[
        {"name":"Menu","components":[{"type":"Canvas","click_sound":"click.wav"}],
         "children":[{"name":"Panel","children":[{"name":"btn","components":[{"type":"Button"}]}]}]},
        {"name":"Play","components":[{"type":"Canvas"}],"children":[{"name":"btn","components":[{"type":"Button"}]}]}]})");
    EXPECT_TRUE(h.click("Menu/Panel/btn"));
    EXPECT_TRUE(h.click("Play/btn"));
    // Comparing the whole list also shows that the second canvas, which names no sound, added
    // nothing.
    EXPECT_EQ(audio.played, std::vector<std::string>{"click.wav"});
}

} // namespace
