/*
 * Drives small scripts through a real engine and checks the order in which a scene calls them,
 * when routines resume or end, and how objects are found, copied, moved between parents and
 * destroyed. The scripts write lines such as "a:update" to one shared journal; a test loads a
 * scene from text, runs frames and compares what was written. The fixture registers the script
 * types before a scene names them and empties the journal, which outlives each test. Some
 * expectations rest on frames of 1/60 s against fixed steps of 1/50 s.
 */
#include "engine/core/scene.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Records every hook it receives, prefixed with its object's name.
class Recorder final : public engine::Script {
public:
    // Set from the scene text by path through the field registered in SetUp; the instantiate test
    // reads it back to see where a copy's reference points.
    engine::ObjectRef partner;
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void fixed_update() override { note("fixed"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

    // The text is passed by value so that it lives in the coroutine's own frame: the caller's
    // string may be gone long before the wait is over.
    void wait_then(float seconds, std::string what) { start_routine(later(seconds, std::move(what))); }
    void at_end_of_frame() { start_routine(end_of_frame()); }
    // Unlike the text above, the flag is held by reference and read again while the routine waits,
    // so the caller's variable must live until the routine ends.
    void until(bool& flag) { start_routine(wait_flag(flag)); }

private:
    void note(const std::string& what) { journal().push_back(object().name() + ":" + what); }
    engine::Routine later(float seconds, std::string what) {
        co_await engine::WaitSeconds{seconds};
        note(what);
    }
    engine::Routine end_of_frame() {
        co_await engine::WaitEndOfFrame{};
        note("end-of-frame");
    }
    engine::Routine wait_flag(bool& flag) {
        co_await engine::WaitUntil{[&flag] { return flag; }};
        note("flag");
    }
};

// Shows its partner as it wakes.
class Shower final : public engine::Script {
public:
    engine::ObjectRef partner;
    void awake() override {
        // Activating the partner here runs its awake inside this one, which is the nesting the
        // wake order test looks at.
        if (partner) partner->set_active(true);
    }
};

// No per-frame hook of its own: only its start.
class Quiet final : public engine::Script {
public:
    void start() override { journal().push_back(object().name() + ":start"); }
};

// Its update comes from the class it builds on.
class Ticker : public engine::Script {
public:
    void update() override { journal().push_back(object().name() + ":tick"); }
};
// Overrides nothing itself, so its tick shows up only if the scene notices a hook inherited from a
// base class.
class InheritedTicker final : public Ticker {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        h.engine().registry().add<Recorder>("Recorder").field("partner", &Recorder::partner);
        h.engine().registry().add<Shower>("Shower").field("partner", &Shower::partner);
        h.engine().registry().add<Quiet>("Quiet");
        h.engine().registry().add<InheritedTicker>("InheritedTicker");
    }
    // Empties the journal as it reads it, so each comparison covers only what was recorded since
    // the last take. Tests that read journal() directly leave the lines in place and count across
    // several runs of frames.
    std::vector<std::string> take() {
        auto j = journal();
        journal().clear();
        return j;
    }
    // The component is dereferenced unchecked, so the path must name an object that has a
    // Recorder.
    Recorder& recorder(const std::string& path) { return *h.object(path).get<Recorder>(); }
    test::Harness h;
};

TEST_F(SceneTest, LifecycleRunsInFrameOrder) {
    h.load_text(R"({"objects":[{"name":"a","components":[{"type":"Recorder"}]},
                               {"name":"b","active":false,"components":[{"type":"Recorder"}]}]})");
    // Loading alone wakes and enables the active object; its start waits for the first frame, and
    // the inactive one records nothing.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:awake", "a:enable"}));
    h.frames(1); // 1/60 s: no physics step yet
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    // Two frames make 0.033 s, past the 0.02 s of one fixed step, so the first step falls here,
    // ahead of the update.
    h.frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:fixed", "a:update", "a:late"}));
    // An inactive object wakes on its first activation and starts before its next update.
    h.object("b").set_active(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"b:awake", "b:enable"}));
    // Hidden again before a frame has run, so b records a disable without ever having recorded a
    // start.
    h.object("b").set_active(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"b:disable"}));
}

TEST_F(SceneTest, EachPassCallsTheScriptsThatHaveItsHookInTheOrderTheyCame) {
    h.load_text(R"({"objects":[{"name":"a","components":[{"type":"Recorder"}]},
                               {"name":"q","components":[{"type":"Quiet"}]},
                               {"name":"t","components":[{"type":"InheritedTicker"}]},
                               {"name":"b","components":[{"type":"Recorder"}]}]})");
    take();
    h.frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "q:start", "b:start", "a:update", "t:tick", "b:update",
                                                "a:late", "b:late"}));
    // One object joins and another leaves between frames. The take below drops whatever these
    // calls record at once, so the next comparison holds only what the frame itself does.
    h.scene().create_object("c").add<Recorder>();
    h.scene().destroy(h.object("a"));
    take();
    h.frames(1);
    // The fixed pass comes before starts, so c has no fixed call until the following frame. The
    // destroyed a is left out of every pass and records only its destroy, after the late updates.
    EXPECT_EQ(take(), (std::vector<std::string>{"b:fixed", "c:start", "t:tick", "b:update", "c:update", "b:late",
                                                "c:late", "a:destroy"}));
    h.frames(1);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"b:fixed", "c:fixed", "t:tick", "b:update", "c:update", "b:late", "c:late"}));
}

TEST_F(SceneTest, RoutinesWaitAndEndWithTheirObject) {
    h.load_text(R"({"objects":[{"name":"a","components":[{"type":"Recorder"}]},
                               {"name":"b","components":[{"type":"Recorder"}]}]})");
    h.frames(1);
    take();
    bool flag = false;
    recorder("a").wait_then(0.5f, "half");
    recorder("a").at_end_of_frame();
    recorder("a").until(flag);
    recorder("b").wait_then(0.5f, "never");
    // Destroyed while its routine is still waiting: "never" would be due after 0.5 s, and the run
    // below goes well past that.
    h.scene().destroy(h.object("b"));
    h.frames(1);
    auto j = take();
    EXPECT_NE(std::find(j.begin(), j.end(), "a:end-of-frame"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "b:destroy"), j.end());
    // With the frame already run this makes about 0.417 s, short of the 0.5 s wait; the 0.2 s that
    // follow bring it to about 0.617 s. The journal is not emptied between, so a second resume
    // would show as a count of 2.
    h.seconds(0.4f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:half"), 0);
    h.seconds(0.2f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:half"), 1);
    flag = true;
    h.frames(1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:flag"), 1);
    h.seconds(1.0f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "b:never"), 0);
    EXPECT_EQ(h.scene().find("b"), nullptr);
}

// Routines resume after every frame update and before any late update; a
// routine waiting for the end of the frame comes after both.
TEST_F(SceneTest, RoutinesRunBetweenFrameAndLateUpdates) {
    h.load_text(R"({"objects":[{"name":"a","components":[{"type":"Recorder"}]},
                               {"name":"b","components":[{"type":"Recorder"}]}]})");
    h.frames(1);
    take();
    // The wait is shorter than one frame of about 0.017 s, so it is due in the very next frame and
    // its place among the passes can be read from the journal.
    recorder("a").wait_then(0.01f, "routine");
    recorder("b").at_end_of_frame();
    h.frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:fixed", "b:fixed", "a:update", "b:update", "a:routine", "a:late",
                                                "b:late", "b:end-of-frame"}));
}

// Deactivating an object, or one of its parents, ends its routines for good:
// none of them comes back when it is shown again.
TEST_F(SceneTest, RoutinesEndWhenTheirObjectIsDeactivated) {
    h.load_text(R"({"objects":[{"name":"a","components":[{"type":"Recorder"}],
                                "children":[{"name":"c","components":[{"type":"Recorder"}]}]}]})");
    h.frames(1);
    bool flag = false;
    recorder("a").wait_then(0.5f, "half");
    recorder("a").until(flag);
    // This routine belongs to a child whose own active flag is not touched; it must end because
    // its parent is hidden.
    recorder("a/c").wait_then(0.5f, "half");
    h.frames(1);
    h.object("a").set_active(false);
    flag = true;
    // Both stretches are longer than the 0.5 s waits. The hidden one would catch a routine that
    // kept running, the shown one a routine that was merely paused and then picked up again.
    h.seconds(1.0f);
    h.object("a").set_active(true);
    h.seconds(1.0f);
    const auto j = take();
    for (const char* late : {"a:half", "a:flag", "c:half"}) EXPECT_EQ(std::count(j.begin(), j.end(), late), 0) << late;
}

TEST_F(SceneTest, DelayedDestroyAndFind) {
    h.load_text(R"({"objects":[{"name":"root","tag":"T","children":[{"name":"kid","children":[{"name":"leaf"}]}]}]})");
    EXPECT_EQ(h.scene().find("root/kid/leaf")->name(), "leaf");
    // A bare name is found at any depth, while a path must name each level: "root/leaf" skips
    // "kid" and finds nothing.
    EXPECT_EQ(h.scene().find("leaf")->path(), "root/kid/leaf");
    EXPECT_EQ(h.scene().find("root/leaf"), nullptr);
    EXPECT_EQ(h.scene().find_with_tag("T")->display_text(), "root (Object)");
    h.scene().destroy(h.object("root/kid"), 1.0f);
    // The delay is bracketed: still there at 0.9 s, gone at 1.1 s, and the leaf below it goes too.
    h.seconds(0.9f);
    EXPECT_NE(h.scene().find("root/kid"), nullptr);
    h.seconds(0.2f);
    EXPECT_EQ(h.scene().find("root/kid"), nullptr);
    EXPECT_EQ(h.scene().find("leaf"), nullptr);
}

TEST_F(SceneTest, AnObjectShownInAnAwakeWakesItsOwnScriptsAtOnceAndTheRestKeepTheirTurn) {
    h.load_text(R"({"objects":[{"name":"shower","components":[{"type":"Shower","partner":"hidden"}]},
                               {"name":"later","components":[{"type":"Recorder"}]},
                               {"name":"hidden","active":false,"components":[{"type":"Recorder"}]}]})");
    // "hidden" comes last in the text yet wakes first, inside the shower's awake, so references
    // must be set before scripts wake. It also appears once only: its turn in the load does not
    // wake it again.
    EXPECT_EQ(take(), (std::vector<std::string>{"hidden:awake", "hidden:enable", "later:awake", "later:enable"}));
}

TEST_F(SceneTest, TheMainCameraIsTheFirstShownTaggedOneInTreeOrder) {
    h.load_text(R"({"objects":[
        {"name":"Plain","components":[{"type":"Camera"}]},
        {"name":"Rig","children":[{"name":"Eye","tag":"MainCamera","components":[{"type":"Camera"}]}]},
        {"name":"Other","tag":"MainCamera","components":[{"type":"Camera"}]}]})");
    // Reads through main_camera(), so it may be used only while there is one; the last check
    // compares the pointer itself.
    auto main_is = [&](const char* path) { return &h.scene().main_camera()->object() == &h.object(path); };
    EXPECT_TRUE(main_is("Rig/Eye"));
    // Made after the others, but first in the tree.
    engine::Object& first = h.scene().create_object("First");
    first.set_tag("MainCamera");
    first.add<engine::Camera>();
    // A new root object comes after the existing ones, so Rig/Eye is still met first. Moving it
    // under Plain puts it ahead, since Plain's subtree precedes Rig; Plain's own camera has no tag
    // and is passed over.
    EXPECT_TRUE(main_is("Rig/Eye"));
    first.set_parent(&h.object("Plain"));
    EXPECT_TRUE(main_is("Plain/First"));
    h.object("Plain").set_active(false);
    EXPECT_TRUE(main_is("Rig/Eye"));
    h.object("Rig/Eye").get<engine::Camera>()->set_enabled(false);
    EXPECT_TRUE(main_is("Other"));
    h.scene().destroy(h.object("Other"));
    h.frames(1);
    EXPECT_EQ(h.scene().main_camera(), nullptr);
}

TEST_F(SceneTest, InstantiateCopiesTheTemplateAndItsOwnReferences) {
    h.load_text(R"({"objects":[
        {"name":"other"},
        {"name":"template","position":[1,2,0],"components":[{"type":"Recorder","partner":"/template/part"}],
         "children":[{"name":"part"}]},
        {"name":"outside","components":[{"type":"Recorder","partner":"/other"}]}]})");
    take();
    engine::Object* copy = h.scene().instantiate(h.object("template"), engine::Vec3(5, 0, 0), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    // The copy wakes within instantiate, with no frame run, and the lines show that it keeps the
    // template's name.
    EXPECT_EQ(take(), (std::vector<std::string>{"template:awake", "template:enable"}));
    EXPECT_FLOAT_EQ(copy->transform().position().x, 5.0f);
    // A reference into the template points into the copy; others stay.
    EXPECT_EQ(copy->get<Recorder>()->partner, copy->find_child("part"));
    // "/other" lies outside the copied object, so the copy must share the reference and not get a
    // new target.
    engine::Object* copy2 = h.scene().instantiate(h.object("outside"));
    EXPECT_EQ(copy2->get<Recorder>()->partner, &h.object("other"));
}

TEST_F(SceneTest, ACopyPlacedUnderAShownObjectIsShownAndStarts) {
    h.load_text(R"({"objects":[{"name":"holder"},
        {"name":"template","components":[{"type":"Recorder"}],"children":[{"name":"part"}]}]})");
    take();
    // This form takes a parent instead of a place; the copy wakes during the call because that
    // parent is active.
    engine::Object* copy = h.scene().instantiate(h.object("template"), &h.object("holder"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->active_in_hierarchy());
    EXPECT_TRUE(copy->find_child("part")->active_in_hierarchy());
    EXPECT_EQ(take(), (std::vector<std::string>{"template:awake", "template:enable"}));
}

TEST_F(SceneTest, SetParentKeepsTheWorldPlace) {
    h.load_text(
        R"({"objects":[{"name":"lift","position":[10,5,0],"rotation":[0,90,0]},{"name":"bear","position":[11,6,0]}]})");
    engine::Object& bear = h.object("bear");
    bear.set_parent(&h.object("lift"));
    EXPECT_TRUE(engine::nearly_equal(bear.transform().position(), {11, 6, 0}));
    h.object("lift").transform().set_position({20, 5, 0});
    // The bear was 1 to the right of the lift at x = 10, so moving the lift to x = 20 carries it
    // to 21. Letting go must then leave it at 21, not return it to 11.
    EXPECT_NEAR(bear.transform().position().x, 21.0f, 1e-4f);
    bear.set_parent(nullptr);
    EXPECT_NEAR(bear.transform().position().x, 21.0f, 1e-4f);
    EXPECT_EQ(h.scene().find("bear"), &bear);
}

TEST_F(SceneTest, SceneLoadEndsTheOldSceneAtTheEndOfTheFrame) {
    h.load_text(R"({"objects":[{"name":"a","components":[{"type":"Recorder"}]}]})");
    h.frames(1);
    recorder("a").wait_then(0.1f, "late");
    // Only a request: the old scene still gets its full frame, which is why a:update is expected
    // below along with a:destroy.
    h.engine().load_scene("MENU");
    h.engine().load_scene("LEVEL"); // the last request of a frame wins
    take();
    h.frames(1);
    auto j = take();
    EXPECT_NE(std::find(j.begin(), j.end(), "a:update"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "a:destroy"), j.end());
    EXPECT_EQ(h.scene().name(), "LEVEL");
    // Long enough for the 0.1 s wait to have run out, so an empty journal shows that the old
    // scene's routine did not outlive it.
    h.seconds(0.5f);
    EXPECT_TRUE(journal().empty());
}

} // namespace
