/*
 * Checks picture downloads and silent sign-ins against scripted HTTP and games services, then the
 * headless sound and URL opener. A scene with one Asker makes the requests, and the Asker notes
 * each answer in a shared journal with the frame it came in. The tests script answers, step frames
 * by hand and empty the journal with take(), so each expectation sees only what came since the
 * last one. Two rules run through them: an answer comes in a later frame, not inside the call that
 * asked, and none reaches a scene that has been left.
 */
#include "engine/services/platform_services.hpp"

#include "engine/core/script.hpp"
#include "engine/net/scripted_http.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/scripted_games_service.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lives outside the Asker so notes outlast a scene change. It is also shared by the tests of one
// run, which is why SetUp clears it.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Downloads a picture in a routine and asks for sign-ins, noting each answer
// with the frame it came in.
class Asker final : public engine::Script {
public:
    void fetch(const std::string& url) { start_routine(download(url)); }
    void sign_in() {
        // The callback holds a bare pointer to this Asker, so an answer may only be delivered
        // while its scene is loaded.
        engine().services().games().sign_in_silently(
            [this](engine::SignInStatus status) { note(std::string("sign-in ") + engine::to_string(status)); });
    }

private:
    void note(const std::string& what) {
        journal().push_back(what + " @" + std::to_string(engine().time().frame_count));
    }
    // The url is taken by value: the routine is suspended at co_await, when the caller's string
    // may be gone.
    engine::Routine download(std::string url) {
        const auto request = engine().services().http().get_picture(url);
        co_await request->finished();
        const auto& outcome = request->outcome();
        // A picture is read only on success. A failure notes status and error instead, as in
        // "failed 404 HTTP status 404 @2".
        note(request->succeeded() ? "picture " + std::to_string(outcome.picture->width)
                                  : "failed " + std::to_string(outcome.status) + " " + outcome.error);
    }
};

class PlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // The type has to be registered before load(), whose scene text names it.
        h.engine().registry().add<Asker>("Asker");
        load();
    }
    void load() { h.load_text(R"({"objects":[{"name":"asker","components":[{"type":"Asker"}]}]})"); }
    // Looked up afresh each time, since load() replaces the scene and a kept reference would still
    // mean the old Asker.
    Asker& asker() { return *h.object("asker").get<Asker>(); }
    long frame() const { return const_cast<test::Harness&>(h).engine().time().frame_count; }
    std::vector<std::string> take() { return std::exchange(journal(), {}); }
    test::Harness h;
};

TEST_F(PlatformServicesTest, ScriptedDownloadsAnswerTheFrameAfterTheyAreAsked) {
    auto picture = std::make_shared<engine::Picture>();
    picture->width = 300;
    picture->height = 200;
    h.http().answer("http://site/a.jpg", engine::HttpOutcome::success(picture));
    h.http().answer("http://site/missing.jpg", engine::HttpOutcome::http_error(404));
    h.frames(1);
    const long asked = frame();
    for (const char* url : {"http://site/a.jpg", "http://site/missing.jpg", "http://elsewhere/b.png"})
        asker().fetch(url);
    // Even answers scripted beforehand wait for the next frame.
    EXPECT_TRUE(take().empty());
    h.frames(1);
    const std::string next = " @" + std::to_string(asked + 1);
    // The answers keep the order of asking. The third address has no scripted answer, so it fails
    // with status 0 and "No network".
    EXPECT_EQ(take(), (std::vector<std::string>{"picture 300" + next, "failed 404 HTTP status 404" + next,
                                                "failed 0 No network" + next}));
    EXPECT_EQ(h.http().requested().size(), 3u);
    EXPECT_TRUE(h.log().contains("HTTP GET http://elsewhere/b.png"));
}

TEST_F(PlatformServicesTest, AHeldDownloadWaitsAndIsDroppedWithItsScene) {
    h.http().hold("http://site/slow.jpg");
    asker().fetch("http://site/slow.jpg");
    h.frames(30);
    EXPECT_TRUE(take().empty());
    // The routine is still waiting when its scene goes, so the answer scripted next must find
    // nobody to wake.
    load();
    h.http().answer("http://site/slow.jpg", engine::HttpOutcome::failure("late"));
    h.frames(2);
    EXPECT_TRUE(take().empty());
    // The new scene's own request is answered as usual.
    asker().fetch("http://site/slow.jpg");
    h.frames(1);
    EXPECT_EQ(take().size(), 1u);
}

TEST_F(PlatformServicesTest, SignInAnswersComeLaterInTheOrderQueued) {
    h.games().queue_sign_in_answer(engine::SignInStatus::Cancelled);
    asker().sign_in();
    EXPECT_TRUE(take().empty()) << "never inside the call";
    // The only queued answer went to the first call, so this one stays waiting: one frame later
    // there is one note and one waiting sign-in.
    asker().sign_in();
    h.frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"sign-in cancelled @" + std::to_string(frame())}));
    EXPECT_EQ(h.games().waiting_sign_ins(), 1u);
    // An answer queued late goes to the sign-in already waiting, but is still held until the next
    // frame.
    h.games().queue_sign_in_answer(engine::SignInStatus::Success);
    EXPECT_TRUE(take().empty());
    h.frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"sign-in success @" + std::to_string(frame())}));
    EXPECT_EQ(h.games().silent_sign_ins(), 2);
}

TEST_F(PlatformServicesTest, SignInAnswersNeverReachALeftScene) {
    // One answer already on its way, one still waiting for its answer.
    h.games().queue_sign_in_answer(engine::SignInStatus::Success);
    asker().sign_in();
    asker().sign_in();
    load();
    // No sign-in is left to take this answer, so it stays queued for the next one asked. The new
    // scene's sign-in below gets it, which shows the old waiting one did not use it up.
    h.games().queue_sign_in_answer(engine::SignInStatus::InternalError);
    h.frames(2);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(h.games().waiting_sign_ins(), 0u);
    asker().sign_in();
    h.frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"sign-in internal error @" + std::to_string(frame())}));
}

TEST(PlatformServices, HeadlessVersionsAreSilentAndLogged) {
    engine::Log log;
    // Built from a log alone, without the harness, so these are the services a headless run starts
    // with.
    engine::PlatformServices services(log);
    std::string error;
    EXPECT_TRUE(services.audio().start(error));
    // Starting succeeds, yet play gives a negative number, as no sound is really playing.
    EXPECT_LT(services.audio().play("jump.wav", 1.0f, false), 0);
    EXPECT_TRUE(services.url_opener().open("https://bearblade.example"));
    EXPECT_TRUE(log.contains("Open URL: https://bearblade.example"));
}

} // namespace
