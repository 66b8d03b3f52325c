/*
 * Loads small scenes written as JSON, moves the bear or presses a switch, steps game time and
 * checks what the switch, gate, camera and timer scripts did. A press records a gate number and,
 * one second later, raises static flags for the camera and the gates; a gate whose number matches
 * takes its flag down and opens. Those flags are shared by all objects and outlive a harness, so a
 * test may start with values an earlier one left. The timer tests cover the feeding panel and the
 * gate countdown in the same way, by sampling just before or after a moment is due.
 */
#include "game/world/Camera_follow_dumper.hpp"
#include "game/world/Gate_open.hpp"
#include "game/world/Switch_coll.hpp"
#include "game/world/timer.hpp"
#include "game/world/timer_gate.hpp"

#include "engine/anim/animator.hpp"
#include "engine/sound/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using game::Camera_follow_dumper;
using game::Gate_open;

// A switch at x = 5 for gate 1, a plain switch volume at x = -5, gates 1 and 2
// further on, and a loose crate that is not the bear.
const std::string k_switches = test::level_fixture(R"(
    {"name": "Switch", "prefab": "switch", "position": [5, 0, 0]},
    {"name": "Plain switch", "position": [-5, 0, 0], "components": [
        {"type": "BoxCollider", "is_trigger": true, "center": [0, 1.5, 0], "size": [2.4, 3, 2]},
        {"type": "Switch_coll2", "button_switch": "/Plain button"}]},
    {"name": "Plain button", "active": false},
    {"name": "Gate1", "prefab": "gate", "position": [12, 0, 0]},
    {"name": "Gate2", "prefab": "gate", "position": [20, 0, 0], "set": {"": {"Gate_open": {"number": 2}}}},
    {"name": "Crate", "position": [0, 0.5, 3], "components": [
        {"type": "Rigidbody", "use_gravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");

// Dereferences without a check, so the loaded scene must hold an object named "Switch" with this
// script.
game::Switch_coll& switch_of(test::Harness& h) { return *h.object("Switch").get<game::Switch_coll>(); }

// The extra frames give physics and the trigger scripts time to notice the new position, so the
// caller can check the result at once.
void place(test::Harness& h, const std::string& path, const engine::Vec3& p) {
    h.object(path).transform().set_position(p);
    h.frames(3);
}

TEST(SwitchVolume, ButtonShowsWhileTheBearStandsInsideAndForNothingElse) {
    const struct {
        const char* volume;
        const char* button;
        float x;
    } switches[] = {{"Switch", "Switch/Canvas/Switch button", 5.0f}, {"Plain switch", "Plain button", -5.0f}};
    // A fresh harness for each row keeps the bear and crate positions of one volume out of the
    // next.
    for (const auto& s : switches) {
        SCOPED_TRACE(s.volume);
        test::Harness h;
        h.load_text(k_switches);
        h.frames(2);
        place(h, "Crate", {s.x, 0.5f, 0.0f});
        EXPECT_FALSE(h.active(s.button));
        place(h, "Player", {s.x, 0.0f, 0.0f});
        EXPECT_TRUE(h.active(s.button));
        // The crate leaves while the bear stays, so an exit by another body must not hide the
        // button. At z = 3 the crate is clear of the plain volume, which reaches only from z = -1
        // to 1.
        place(h, "Crate", {0.0f, 0.5f, 3.0f});
        EXPECT_TRUE(h.active(s.button));
        place(h, "Player", {0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(h.active(s.button));
    }
}

TEST(SwitchPress, CutsAwayFromOneSecondToFourAndSignalsTheGateAtOne) {
    test::Harness h;
    h.load_text(k_switches);
    h.frames(2);
    switch_of(h).switch3_button(); // no gate 3 here, so nothing takes the request
    EXPECT_EQ(Camera_follow_dumper::gate, 3);
    EXPECT_FALSE(Camera_follow_dumper::change_cam);
    // The checks bracket each moment by 0.05 s: 0.95 and 1.05 s around the start of the cut, then
    // 3.95 and 4.05 s around its end.
    h.seconds(0.95f);
    EXPECT_FALSE(Camera_follow_dumper::change_cam);
    EXPECT_FALSE(Gate_open::gate_toopen);
    h.seconds(0.1f);
    EXPECT_TRUE(Camera_follow_dumper::change_cam);
    EXPECT_EQ(Gate_open::gate, 3);
    // The flag stays up because no gate numbered 3 exists to take it down.
    EXPECT_TRUE(Gate_open::gate_toopen);
    h.seconds(2.9f);
    EXPECT_TRUE(Camera_follow_dumper::change_cam);
    h.seconds(0.1f);
    EXPECT_FALSE(Camera_follow_dumper::change_cam);
}

TEST(SwitchPress, PressesLessThanASecondApartReadTheLastNumberAndTheFirstEndCutsTheSecondShort) {
    // A second switch object for gate 2 beside the first.
    const std::string scene = test::level_fixture(R"(
        {"name": "Switch", "prefab": "switch", "position": [5, 0, 0]},
        {"name": "Other switch", "prefab": "switch", "position": [8, 0, 0]})");
    // The number is read when the one-second wait ends, from the switch that was pressed. Pressing
    // the same switch again replaces its number, so the first wait signals gate 2; a press on
    // another switch leaves the first one's number at 1.
    const struct {
        const char* second_switch;
        int gate_at_one_second;
    } cases[] = {{"Switch", 2}, {"Other switch", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second_switch);
        test::Harness h;
        h.load_text(scene);
        h.frames(2);
        switch_of(h).switch1_button();
        h.seconds(0.5f);
        h.object(c.second_switch).get<game::Switch_coll>()->switch2_button();
        EXPECT_EQ(Camera_follow_dumper::gate, 2);
        // Now 1.05 s after the first press and 0.55 s after the second, so only the first wait has
        // ended.
        h.seconds(0.55f);
        EXPECT_TRUE(Camera_follow_dumper::change_cam);
        EXPECT_EQ(Gate_open::gate, c.gate_at_one_second);
        // At 1.55 s the second wait has ended too, and both cases agree on gate 2.
        h.seconds(0.5f);
        EXPECT_EQ(Gate_open::gate, 2);
        h.seconds(2.5f); // 4.05 s after the first press
        EXPECT_FALSE(Camera_follow_dumper::change_cam);
        // At 4.55 s the second press has also reached its own end, 4.5 s, and the camera flag must
        // still be down.
        h.seconds(0.5f);
        EXPECT_FALSE(Camera_follow_dumper::change_cam);
    }
}

TEST(SwitchPress, LeavingTheVolumeHidesTheButtonButTheCutAwayGoesOn) {
    test::Harness h;
    h.load_text(k_switches);
    h.frames(2);
    place(h, "Player", {5.0f, 0.0f, 0.0f});
    // The click needs a visible button, so the bear has to be inside first. The assertion stops
    // the test here, since without a press the later checks mean nothing.
    ASSERT_TRUE(h.click("Switch/Canvas/Switch button"));
    place(h, "Player", {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(h.active("Switch/Canvas/Switch button"));
    h.seconds(1.0f);
    EXPECT_TRUE(Camera_follow_dumper::change_cam);
    EXPECT_EQ(h.object("Gate1").get<engine::Animator>()->current_state(), "Open");
    h.seconds(3.0f);
    EXPECT_FALSE(Camera_follow_dumper::change_cam);
}

TEST(Gate, OnlyTheGateWithTheSignalledNumberOpensAndItOpensOnce) {
    test::Harness h;
    Gate_open::gate_toopen = true; // left up by an earlier scene
    h.load_text(k_switches);
    h.frames(2);
    // Loading the scene and running its first frames must clear the stale request, or a gate could
    // act on a press from another scene.
    EXPECT_FALSE(Gate_open::gate_toopen);
    auto* sound1 = h.object("Gate1").get<engine::AudioSource>();
    switch_of(h).switch1_button();
    h.seconds(1.1f);
    EXPECT_EQ(h.object("Gate1").get<engine::Animator>()->current_state(), "Open");
    EXPECT_EQ(h.object("Gate2").get<engine::Animator>()->current_state(), "Shut");
    // The gate that opens also takes the request down, so it is not acted on again in later
    // frames.
    EXPECT_FALSE(Gate_open::gate_toopen);
    EXPECT_EQ(sound1->play_count(), 1);
    h.seconds(2.0f);
    // By 3.1 s after the press the opening has finished: door 1 has risen to 6.0 while door 2 is
    // still at its shut height of 2.55.
    EXPECT_NEAR(h.object("Gate1/Door").transform().local_position().y, 6.0f, 1e-3f);
    EXPECT_NEAR(h.object("Gate2/Door").transform().local_position().y, 2.55f, 1e-3f);

    // A second press for an open gate must still have its request taken down, but without playing
    // the sound again.
    switch_of(h).switch1_button();
    h.seconds(1.1f);
    EXPECT_EQ(sound1->play_count(), 1);
    EXPECT_FALSE(Gate_open::gate_toopen);
}

TEST(Gate, OpenedDoorLetsTheBearThroughWhereTheShutOneStoppedIt) {
    test::Harness h;
    h.load_text(k_switches);
    h.frames(2);
    // The door stands at x = 12 and is 0.6 thick; the bear's capsule has a 0.4 radius.
    place(h, "Player", {12.0f, 0.0f, 0.0f});
    h.frames(10);
    // Half the door and the capsule radius make 0.3 + 0.4 = 0.7, the distance at which the bear
    // just clears the door; 0.5 leaves some slack for the solver.
    EXPECT_GT(std::abs(h.object("Player").transform().position().x - 12.0f), 0.5f); // pushed out of the door
    // Moves the bear clear of the door before it opens, so that the second attempt starts from
    // free space.
    h.object("Player").transform().set_position({10.0f, 0.0f, 0.0f});
    switch_of(h).switch1_button();
    h.seconds(3.0f);
    place(h, "Player", {12.0f, 0.0f, 0.0f});
    h.frames(10);
    EXPECT_NEAR(h.object("Player").transform().position().x, 12.0f, 0.05f);
}

// The feeding panel the timer drives, its button greyed out.
const std::string k_panel = R"({"objects": [
    {"name": "Timer", "components": [{"type": "timer"}]},
    {"name": "Panel", "components": [{"type": "Animator", "controller": {
        "parameters": [{"name": "gt", "kind": "trigger"}],
        "states": [{"name": "Idle", "duration": 1}, {"name": "Pop", "duration": 1}],
        "transitions": [{"from": "any", "to": "Pop", "conditions": [{"param": "gt", "op": "trigger"}]}]}}],
     "children": [{"name": "Button feed the chiken", "components": [{"type": "Button", "interactable": false}]}]}
]})";

TEST(PanelTimer, EverySecondPeriodPopsThePanelAndFreesTheFeedButton) {
    test::Harness h;
    h.load_text(k_panel);
    auto* clock = h.object("Timer").get<game::timer>();
    auto* button = h.object("Panel/Button feed the chiken").get<engine::Button>();
    // A period is five seconds. The first only counts; the second, at 10 s, pops the panel, frees
    // the button and sets the count back to 0.
    h.seconds(5.1f);
    EXPECT_EQ(clock->tick_feed, 1);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(h.object("Panel").get<engine::Animator>()->current_state(), "Idle");
    h.seconds(5.0f);
    EXPECT_EQ(clock->tick_feed, 0);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(h.object("Panel").get<engine::Animator>()->current_state(), "Pop");
}

TEST(PanelTimer, ALongFrameAdvancesOnePeriodOnly) {
    test::Harness h;
    h.load_text(k_panel);
    auto* clock = h.object("Timer").get<game::timer>();
    auto* button = h.object("Panel/Button feed the chiken").get<engine::Button>();
    // Twelve seconds would cover two periods, but one frame counts one. The time left restarts at
    // a full 5.0 and the 7 s overshoot is dropped, so the button needs a second long frame.
    h.engine().frame(12.0f);
    EXPECT_EQ(clock->tick_feed, 1);
    EXPECT_FLOAT_EQ(clock->timeleft, 5.0f);
    EXPECT_FALSE(button->interactable);
    h.engine().frame(12.0f);
    EXPECT_TRUE(button->interactable);
}

TEST(PanelTimer, MissingPanelIsNamedAndNothingBreaks) {
    test::Harness h;
    h.load_text(R"({"objects": [{"name": "Timer", "components": [{"type": "timer"}]}]})");
    h.seconds(10.1f);
    EXPECT_TRUE(h.log().contains("timer on \"Timer\": no \"Panel\" with an animator"));
    // The count stays at 2 here, while with a panel the second period sets it back to 0.
    EXPECT_EQ(h.object("Timer").get<game::timer>()->tick_feed, 2);
}

TEST(GateCountdown, ShowsMinutesAndSecondsThenAsksTheGatesToCloseOnce) {
    test::Harness h;
    h.load_text(test::level_fixture(R"(
        {"name": "Gate1", "prefab": "gate", "position": [12, 0, 0]},
        {"name": "Countdown", "active": false, "components": [{"type": "Text", "text": ""}]},
        {"name": "Clock", "components": [{"type": "timer_gate", "gate_timertext": "/Countdown", "gateTime": 65}]})"));
    h.frames(2);
    // Raising the static flag starts the countdown; the text object begins inactive and must be
    // shown by the script.
    game::timer_gate::gate_timer = true;
    h.frames(1);
    EXPECT_TRUE(h.active("Countdown"));
    EXPECT_EQ(h.text("Countdown"), "01:05");
    h.seconds(4.0f);
    EXPECT_EQ(h.text("Countdown"), "01:00");
    // Crosses the minute, where the seconds must wrap from 00 to 59 as the minutes drop to 0.
    h.seconds(1.0f);
    EXPECT_EQ(h.text("Countdown"), "00:59");
    h.seconds(50.0f);
    EXPECT_EQ(h.text("Countdown"), "00:09");
    // 64.9 s have passed, so about 0.1 s is left; it reads 00:00 but the text is still visible.
    h.seconds(9.9f);
    EXPECT_EQ(h.text("Countdown"), "00:00");
    h.seconds(0.2f);
    EXPECT_FALSE(h.active("Countdown"));
    // The countdown drops its own flag at the end, so the request to close is made once and not on
    // each later frame.
    EXPECT_FALSE(game::timer_gate::gate_timer);
    // The gate takes the request down again and stays as it was.
    EXPECT_FALSE(Gate_open::gate_toclose);
    EXPECT_EQ(h.object("Gate1").get<engine::Animator>()->current_state(), "Shut");
}

} // namespace
