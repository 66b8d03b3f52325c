// The game played by keys and by a pad alone, through the SDL events the
// window reads: every control of play, the jumps' limit, and the menus.
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/ui_navigator.hpp"
#include "game/player/ThirdPersonUserControl.hpp"
#include "game/player/bear_sword.hpp"
#include "game/world/Camera_follow_dumper.hpp"
#include "tests/frontend/sdl_play.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

// One way of pressing each action: a key, or a pad button.
struct Press {
    SDL_Keycode key = SDLK_UNKNOWN;
    // A Press made from a key alone keeps this default and belongs with the keyboard device only.
    SDL_GameControllerButton pad = SDL_CONTROLLER_BUTTON_INVALID;
};

// Picks which half of a Press is sent; the name labels a failure with the device that was being
// tried.
struct Device {
    const char* name;
    bool pad;
};
constexpr Device k_devices[] = {{"keyboard", false}, {"pad", true}};

class KeyPlay : public test::SdlPlay {
protected:
    // Fills in only the fields that tell one press from another and leaves the rest zero. A pad
    // event carries the button and a keyboard event the keysym, so one Press serves both devices.
    static SDL_Event event(const Device& d, Press p, bool down) {
        SDL_Event e{};
        if (d.pad) {
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = static_cast<Uint8>(p.pad);
        } else {
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = p.key;
        }
        return e;
    }
    // Sends the press once. No release follows until let_go, so frames run in between see the
    // control held down.
    void hold(const Device& d, Press p) { frame({event(d, p, true)}); }
    void let_go(const Device& d, Press p) { frame({event(d, p, false)}); }
    // Down in one frame, up in the next.
    void tap(const Device& d, Press p) {
        hold(d, p);
        let_go(d, p);
    }
    // Moves the bear straight to a place without walking there, then runs three frames so that the
    // level can answer the new position before a test looks.
    void put_bear(Vec3 p) {
        bear().transform().set_position(p);
        frames(3);
    }
};

// Also the pad's confirm button in menus, where the stick test uses it as south.
const Press k_jump{SDLK_SPACE, SDL_CONTROLLER_BUTTON_A};
// This and k_up are the arrow keys as well, and the menu test at the end uses them to move the
// focus down and up.
const Press k_crouch{SDLK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
const Press k_up{SDLK_UP, SDL_CONTROLLER_BUTTON_DPAD_UP};
const Press k_sword{SDLK_q, SDL_CONTROLLER_BUTTON_Y};
const Press k_strike{SDLK_x, SDL_CONTROLLER_BUTTON_X};
const Press k_switch{SDLK_e, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
const Press k_medic{SDLK_m, SDL_CONTROLLER_BUTTON_LEFTSHOULDER};
const Press k_revive{SDLK_r, SDL_CONTROLLER_BUTTON_RIGHTSTICK};
const Press k_pause{SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_START};

TEST_F(KeyPlay, CrouchSwordStrikeStairsAndPauseAnswerTheirKeyAndPadButton) {
    for (const Device& d : k_devices) {
        SCOPED_TRACE(d.name);
        // Stored before the level starts, so the sword is already owned when the level is set up.
        g.store().write_int("sword", 1);
        start("LVL_02");
        auto& control = *bear().get<game::ThirdPersonUserControl>();
        hold(d, k_crouch);
        // No new event is sent in these five frames, so the crouch has to last from the one press.
        frames(5);
        EXPECT_TRUE(control.crouch) << "held, it crouches";
        let_go(d, k_crouch);
        EXPECT_FALSE(control.crouch);

        tap(d, k_sword);
        EXPECT_TRUE(bear().get<game::bear_sword>()->sword_inhand);
        frames(30);
        EXPECT_TRUE(g.active("Canvas/Sword put"));
        tap(d, k_strike);
        EXPECT_TRUE(g.active("Player/Slash"));

        // The refusal comes first: after a climb the double is already active, and a wrong answer
        // at x = -3 would no longer show.
        put_bear({-3.0f, 0.0f, 0.0f});
        tap(d, k_up);
        EXPECT_FALSE(g.active("Stairs/Bears_stair")) << "no UP shown, no climb";
        put_bear({2.0f, 0.0f, 0.0f});
        tap(d, k_up);
        EXPECT_TRUE(g.active("Stairs/Bears_stair")) << "UP shown: the double climbs";

        tap(d, k_pause);
        EXPECT_TRUE(g.active("PauseMenu/Panel"));
        tap(d, k_pause);
        EXPECT_FALSE(g.active("PauseMenu/Panel"));
    }
}

TEST_F(KeyPlay, TheSwitchAnswersOnlyWhereItsButtonShows) {
    for (const Device& d : k_devices) {
        SCOPED_TRACE(d.name);
        start("LVL_04");
        // The gate is static and outlives the level. Without this reset the 1 left by the keyboard
        // round would carry over into the pad round.
        game::Camera_follow_dumper::gate = 0;
        // Pressed at the level's start, away from the switch, where the gate must stay 0.
        tap(d, k_switch);
        EXPECT_EQ(game::Camera_follow_dumper::gate, 0);
        put_bear({17.5f, 0.05f, 0.0f});
        ASSERT_TRUE(g.active("Switch/Canvas/Switch button"));
        tap(d, k_switch);
        EXPECT_EQ(game::Camera_follow_dumper::gate, 1);
    }
}

TEST_F(KeyPlay, AfterADeathTheMedicAndReviveKeysUseTheirControls) {
    struct Case {
        Press press;
        // Kits left from the one stored before each run: the medic key spends it (1 to 0), while
        // the revive key leaves it at 1.
        int kits_after;
    };
    for (const Device& d : k_devices)
        for (const Case c : {Case{k_medic, 0}, Case{k_revive, 1}}) {
            SCOPED_TRACE(d.name);
            g.store().write_int("medic", 1);
            start("LVL_01");
            // The first tap comes while the bear lives and must cost nothing; the same press is
            // repeated after the death.
            tap(d, c.press);
            EXPECT_EQ(g.store().read_int("medic", -1), 1) << "no control shown while alive";
            put_bear({35.0f, 0.05f, 0.0f}); // into the fire
            ASSERT_TRUE(g.active("HUD/Button watch"));
            // The reloaded level has the same name, so the scene's address is kept to tell the two
            // apart. It is only compared, never read through.
            const engine::Scene* dead = &g.scene();
            tap(d, c.press);
            frames(2);
            EXPECT_NE(&g.scene(), dead) << "the level was reloaded";
            EXPECT_EQ(g.store().read_int("medic", -1), c.kits_after);
            EXPECT_TRUE(g.active("Player"));
        }
}

// Four presses give the ground jump and the air jump, no higher than two.
TEST_F(KeyPlay, FourJumpPressesClimbNoHigherThanTheLegalDoubleJump) {
    for (const Device& d : k_devices) {
        SCOPED_TRACE(d.name);
        // Starts the level afresh for each count, so both climbs begin from the same place. A
        // press takes 14 frames, two for the tap and twelve sampled, so the third of four presses
        // falls 28 frames after the first.
        auto highest_after = [&](int presses) {
            start("LVL_01");
            float top = bear().transform().position().y;
            for (int i = 0; i < presses; ++i) {
                tap(d, k_jump);
                for (int f = 0; f < 12; ++f) {
                    frame();
                    top = std::max(top, bear().transform().position().y);
                }
            }
            // Past the top of the highest jump, and back down.
            for (int f = 0; f < 240; ++f) {
                frame();
                top = std::max(top, bear().transform().position().y);
            }
            return top;
        };
        // Two presses measure the limit in the game itself, so the test holds no exact jump
        // height. The check above 3 keeps the comparison from passing when the bear hardly leaves
        // the ground.
        const float legal = highest_after(2);
        EXPECT_GT(legal, 3.0f) << "the double jump itself";
        EXPECT_LE(highest_after(4), legal + 0.01f);
    }
}

TEST_F(KeyPlay, DownAndRightHeldFromSixteenCrouchUnderTheCeilingToCheckpointTwo) {
    const Device& keys = k_devices[0];
    start("LVL_01");
    put_bear({16.0f, 0.05f, 0.0f});
    // The bear must not have the checkpoint yet, or the loop below would end at once and prove
    // nothing.
    ASSERT_LT(g.store().read_int("chkpoint", -1), 2);
    hold(keys, k_crouch);
    hold(keys, {SDLK_RIGHT, SDL_CONTROLLER_BUTTON_INVALID});
    // Stops as soon as the checkpoint is stored, or after 600 frames if the bear gets stuck; the
    // failure then tells where it stood.
    for (int i = 0; i < 600 && g.store().read_int("chkpoint", -1) < 2; ++i) frame();
    EXPECT_EQ(g.store().read_int("chkpoint", -1), 2) << "stopped at x = " << bear().transform().position().x;
}

TEST_F(KeyPlay, AKeyHintShowsOnceBesideItsControlOnlyForKeysAndPadsAndWhenAllowed) {
    struct Case {
        const char* name;
        bool hints;
        std::optional<Device> device; // none: the pointer alone
        const char* jump_text;        // "": no hint
    };
    for (const Case& c : {Case{"keys", true, k_devices[0], "Space  jump"}, Case{"pad", true, k_devices[1], "A  jump"},
                          Case{"hints off", false, k_devices[0], ""}, Case{"touch", true, std::nullopt, ""}}) {
        SCOPED_TRACE(c.name);
        engine::Settings s = g.engine().settings();
        s.key_hints = c.hints;
        g.engine().change_settings(s);
        // Back to the pointer before each load, so the device used by the case before does not
        // choose this one's hints.
        g.engine().input().set_device_in_use(engine::InputDevice::pointer);
        g.load("LVL_02");
        // One press makes the case's device the one in use. The touch case sends nothing and so
        // stays with the pointer.
        if (c.device) tap(*c.device, {SDLK_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
        frames(2);
        const engine::Text& jump = *g.object("Key hints/Jump hint").get<engine::Text>();
        // A disabled text counts as empty, so one comparison covers both the wording and the
        // absence of a hint.
        EXPECT_EQ(jump.enabled() ? jump.text : "", c.jump_text);
        if (!*c.jump_text) continue;
        EXPECT_FALSE(g.object("Key hints/Crouch hint").get<engine::Text>()->enabled())
            << "no low ceiling to crouch under";
        EXPECT_FALSE(g.object("Stairs/Canvas/Up hint").get<engine::Text>()->enabled()) << "its control is hidden";
        frames(6 * 60);
        EXPECT_FALSE(jump.enabled()) << "gone after its time";
        // Into reach of UP, out, and in again: the hint shows on the first visit only, though the
        // control comes back on the second.
        put_bear({2.0f, 0.0f, 0.0f});
        EXPECT_TRUE(g.object("Stairs/Canvas/Up hint").get<engine::Text>()->enabled()) << "UP shows: its hint too";
        put_bear({-3.0f, 0.0f, 0.0f});
        EXPECT_FALSE(g.object("Stairs/Canvas/Up hint").get<engine::Text>()->enabled()) << "UP went: its hint too";
        put_bear({2.0f, 0.0f, 0.0f});
        EXPECT_FALSE(g.object("Stairs/Canvas/Up hint").get<engine::Text>()->enabled()) << "once a level";
    }
}

// Paused at the finish, the pause menu stands over NEXT and has the keys.
TEST_F(KeyPlay, PausedAtTheFinishReturnResumesInsteadOfGoingOn) {
    const Device& keys = k_devices[0];
    start("LVL_01");
    put_bear({58.0f, 0.05f, 0.0f});
    // NEXT has to be showing before the pause, otherwise Return would have nothing wrong to
    // choose.
    ASSERT_TRUE(g.active("Finish/Canvas/Button next"));
    tap(keys, k_pause);
    ASSERT_TRUE(g.active("PauseMenu/Panel"));
    tap(keys, {SDLK_RETURN, SDL_CONTROLLER_BUTTON_INVALID});
    EXPECT_EQ(g.scene().name(), "LVL_01");
    EXPECT_FALSE(g.active("PauseMenu/Panel")) << "RESUME had the focus";
}

// Nothing is stored first, so the consent panel shows. No arrow or Tab comes between the presses:
// each screen must put the focus on the right button by itself.
TEST_F(KeyPlay, FromAFreshInstallReturnThreeTimesReachesLevelOne) {
    const Device& keys = k_devices[0];
    const Press enter{SDLK_RETURN, SDL_CONTROLLER_BUTTON_INVALID};
    g.load("MENU");
    frames(2);
    ASSERT_TRUE(g.active("Consent canvas/Concent"));
    tap(keys, enter); // I AGREE
    EXPECT_FALSE(g.active("Consent canvas/Concent"));
    EXPECT_EQ(g.scene().name(), "MENU");
    tap(keys, enter); // PLAY
    EXPECT_EQ(g.scene().name(), "LEVEL");
    tap(keys, enter); // level 1, the first open one
    EXPECT_EQ(g.scene().name(), "LVL_01");
}

TEST_F(KeyPlay, APadWalksTheMenusWithTheStickAndSouth) {
    const Device& pad = k_devices[1];
    const Press south = k_jump;
    g.store().write_int("privacy", 1);
    // With level 1 finished, level 2 is open and can be chosen.
    g.store().write_int("level_finish", 1);
    g.load("LEVEL");
    frames(2);
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // Close to the axis's full 32767, so it reads as a clear push to the right. The 0 sent a frame
    // later lets the stick go before south is pressed.
    stick.caxis.value = 30000;
    frame({stick}); // right, onto level 2
    stick.caxis.value = 0;
    frame({stick});
    tap(pad, south);
    EXPECT_EQ(g.scene().name(), "LVL_02");
}

// Arrows from a corner: down from BACK is the first row under it, not a row
// further down that lies nearer its line; right from BACK is never the
// button beneath it; up from SPIN is BACK, not a button barely higher far off.
TEST_F(KeyPlay, ArrowsFromACornerReachTheButtonThatWay) {
    struct Case {
        const char* scene;
        const char* from;
        Press arrow;
        const char* reached;
    };
    const Press right{SDLK_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    const Device& keys = k_devices[0];
    g.store().write_int("privacy", 1);
    g.store().write_int("panel1", 1);
    g.store().write_int("coins", 20000); // an offer out of reach takes no focus
    for (const Case& c :
         {Case{"LEVEL", "Button back", k_crouch, "Button_01"}, Case{"SHOP", "Button back", k_crouch, "Sword"},
          Case{"REWARDS", "Button back", right, "Button x"}, Case{"REWARDS", "Button spin", k_up, "Button back"}}) {
        SCOPED_TRACE(std::string(c.scene) + ", from " + c.from);
        g.load(c.scene);
        frames(2);
        // The wheel's claim button, shown while a prize waits, stands beneath BACK.
        if (g.scene().name() == "REWARDS") g.object("Canvas/Button prize").set_active(true);
        frames(1);
        // Gives an empty name when nothing has the focus, which matches no button, so the Tab loop
        // goes on.
        auto focused = [&] {
            const engine::Button* b = g.scene().system<engine::UiNavigator>()->focused();
            return b ? b->object().name() : std::string();
        };
        // Tab walks the focus to the starting button, in at most 12 presses. The assert after it
        // stops the test if the button was never reached, as the arrow would then start from
        // elsewhere.
        for (int i = 0; i < 12 && focused() != c.from; ++i) tap(keys, {SDLK_TAB});
        ASSERT_EQ(focused(), c.from);
        tap(keys, c.arrow);
        EXPECT_EQ(focused(), c.reached);
    }
}

} // namespace
