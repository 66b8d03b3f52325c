#include "engine/net/curl_http_client.hpp"
#include "engine/net/http_limits.hpp"

#include "engine/core/script.hpp"
#include "engine/net/sdl_image_decoder.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/picture_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Frames of about 5 ms until the request is done, at most 10 s of them.
    int frames_until_done(engine::HttpClient& client, const engine::HttpRequest& request) {
        int frames = 0;
        // Done is asked again after deliver() so that a finished request costs no extra sleep. The
        // cap of 2000 rounds ends the loop even if the request never finishes, so callers check
        // done() themselves.
        for (; !request.done() && frames < 2000; ++frames) {
            client.deliver();
            if (!request.done()) std::this_thread::sleep_for(5ms);
        }
        return frames;
    }
    engine::HttpOutcome download(const std::string& path) {
        const auto request = client.get_picture(server.url(path));
        frames_until_done(client, *request);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(request->done()) << path;
        return request->outcome();
    }

    test::HttpServer server;
    // Declared after the server, so it is destroyed first and no transfer outlives the server it
    // talks to. The 4 MiB and the 3 come back in the error texts below as the body limit and the
    // redirect limit.
    engine::CurlHttpClient client{std::make_unique<engine::SdlImageDecoder>(), {1000, 2000, 4 * 1024 * 1024, 3}};
};

TEST_F(CurlHttpClientTest, APictureArrivesDecodedWholeAlsoAfterARedirect) {
    server.on("/images/ads_internal.jpg",
              {200, "Content-Type: image/jpeg\r\n", test::picture_file(300, 200, test::PictureFormat::Jpeg)});
    server.on("/moved", {302, "Location: /images/ads_internal.jpg\r\n", {}});
    for (const char* path : {"/images/ads_internal.jpg", "/moved"}) {
        const auto outcome = download(path);
        ASSERT_NE(outcome.picture, nullptr) << path << ": " << outcome.error;
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.picture->width, 300);
        EXPECT_EQ(outcome.picture->height, 200);
    }
}

TEST_F(CurlHttpClientTest, EveryBadAnswerFailsTheDownload) {
    server.on("/500", {500, {}, "broken"});
    server.on("/text", {200, "Content-Type: image/jpeg\r\n", "<html>surprise</html>"});
    server.on("/giant.jpg", {200, {}, test::jpeg_claiming(60000, 60000)});
    server.on("/to-file", {302, "Location: file:///etc/passwd\r\n", {}});
    server.on("/to-ftp", {302, "Location: " + server.url("/x.jpg").replace(0, 4, "ftp") + "\r\n", {}});
    server.on("/loop", {302, "Location: /loop\r\n", {}});
    server.on("/huge-header", {200, "X-Huge: " + std::string(1024 * 1024, 'h') + "\r\n", "x"});
    std::string many;
    for (int i = 0; i < 100; ++i) many += "X-Line-" + std::to_string(i) + ": " + std::string(1000, 'm') + "\r\n";
    server.on("/many-headers", {200, many, "x"});
    const struct {
        const char* path;
        int status;
        const char* error;
    } cases[] = {
        {"/missing", 404, "HTTP status 404"},
        {"/500", 500, "HTTP status 500"},
        {"/text", 0, "not a PNG or JPEG picture"},
        {"/giant.jpg", 0, "picture of 60000 x 60000 is over the limit"},
        {"/to-file", 0, "a redirect to \"file:///etc/passwd\", which is not an http or https address"},
        {"/to-ftp", 0, "which is not an http or https address"},
        {"/loop", 0, "more than 3 redirects"},
        {"/huge-header", 0, "response headers over the limit of 65536 bytes"},
        {"/many-headers", 0, "response headers over the limit of 65536 bytes"},
    };
    for (const auto& c : cases) {
        const auto outcome = download(c.path);
        EXPECT_EQ(outcome.picture, nullptr) << c.path;
        EXPECT_EQ(outcome.status, c.status) << c.path;
        EXPECT_NE(outcome.error.find(c.error), std::string::npos) << c.path << ": " << outcome.error;
    }
}

// An answer may move a download only on its own host and port, or up from
// http to https; never elsewhere, down to http, or with a user and password.
TEST(RedirectRule, OnlyTheSameHostAndPortOrAnUpgradeToHttps) {
    const struct {
        const char* from;
        const char* to;
        const char* refusal; // empty: followed
    } cases[] = {
        {"http://site.example/a.jpg", "http://site.example/b.jpg", ""},
        {"http://site.example/a.jpg", "https://site.example/b.jpg", ""},
        {"http://SITE.example:80/a.jpg", "https://site.EXAMPLE:443/b.jpg", ""},
        {"http://127.0.0.1:8080/a.jpg", "http://127.0.0.1:8080/b.jpg", ""},
        {"http://127.0.0.1:8080/a.jpg", "https://127.0.0.1:8080/b.jpg", ""},
        {"http://127.0.0.1:8080/a.jpg", "http://127.0.0.1:6379/", "a redirect to another port (6379) of 127.0.0.1"},
        {"http://site.example/a.jpg", "http://site.example:8000/", "a redirect to another port (8000)"},
        {"http://site.example/a.jpg", "http://localhost/admin", "a redirect to another host (localhost)"},
        {"http://site.example/a.jpg", "http://127.0.0.1/", "a redirect to another host (127.0.0.1)"},
        {"http://site.example/a.jpg", "http://[::1]/", "a redirect to another host ([::1])"},
        {"http://site.example/a.jpg", "http://site.example.evil/", "a redirect to another host"},
        {"http://site.example/a.jpg", "http://user:secret@site.example/b.jpg", "with a user name or password"},
        {"http://site.example/a.jpg", "http://evil@site.example/b.jpg", "with a user name or password"},
        {"https://site.example/a.jpg", "http://site.example/b.jpg", "a redirect from https down to http"},
        {"http://site.example/a.jpg", "file:///etc/passwd", "which is not an http or https address"},
        {"http://site.example/a.jpg", "http://site.example:99999/", "which is not an http or https address"},
    };
    for (const auto& c : cases) {
        const std::string refusal = engine::redirect_refusal(c.from, c.to);
        if (*c.refusal == '\0')
            EXPECT_EQ(refusal, "") << c.from << " -> " << c.to;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.from << " -> " << c.to << ": " << refusal;
    }
}

// The rule in a real download: a redirect to a local service on another port
// fails the download, and that service is never asked.
TEST_F(CurlHttpClientTest, ARedirectToAnotherPortIsRefusedUnasked) {
    test::HttpServer local_service;
    local_service.on("/secret.png", {200, {}, test::picture_file(4, 4, test::PictureFormat::Png)});
    server.on("/moved-away", {302, "Location: " + local_service.url("/secret.png") + "\r\n", {}});
    const auto outcome = download("/moved-away");
    EXPECT_EQ(outcome.picture, nullptr);
    EXPECT_NE(outcome.error.find("a redirect to another port"), std::string::npos) << outcome.error;
    EXPECT_EQ(local_service.requests(), 0u);
}

TEST_F(CurlHttpClientTest, OnlyHttpAndHttpsAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x.png", "gopher://127.0.0.1/"}) {
        const auto request = client.get_picture(url);
        frames_until_done(client, *request);
        EXPECT_TRUE(request->done() && !request->succeeded()) << url;
        EXPECT_NE(request->outcome().error.find("not supported"), std::string::npos)
            << url << ": " << request->outcome().error;
    }
}

TEST_F(CurlHttpClientTest, ABodyOverTheLimitIsCutOff) {
    server.on("/endless", {200, {}, {}, false, 256u * 1024 * 1024});
    server.on("/too-long", {200, {}, std::string(5 * 1024 * 1024, 'x')});
    for (const char* path : {"/endless", "/too-long"}) {
        const auto outcome = download(path);
        EXPECT_EQ(outcome.picture, nullptr) << path;
        EXPECT_NE(outcome.error.find("over the limit of 4194304 bytes"), std::string::npos)
            << path << ": " << outcome.error;
    }
    EXPECT_LT(server.streamed(), 32u * 1024 * 1024);
}

TEST_F(CurlHttpClientTest, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
    server.on("/silent", {200, {}, {}, true});
    const auto started = std::chrono::steady_clock::now();
    const auto request = client.get_picture(server.url("/silent"));
    const int frames = frames_until_done(client, *request);
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->outcome().error.find("timed out"), std::string::npos) << request->outcome().error;
    EXPECT_GE(waited, 1900ms);
    // About 2 s at 5 ms a round allow up to 400 rounds. If deliver() waited for the network there
    // would be only a handful.
    EXPECT_GT(frames, 100);
}

TEST_F(CurlHttpClientTest, TheOutcomeIsHandedOverOnlyAtAFramesStart) {
    const auto request = client.get_picture(server.url("/missing"));
    // Ample time for a local 404 to come in, yet the request must not be done, because nobody has
    // called deliver().
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(request->done());
    frames_until_done(client, *request);
    EXPECT_EQ(request->outcome().status, 404);
}

// Waits for a picture in a routine, as a scene script does.
class Fetcher final : public engine::Script {
public:
    // Static, so the count outlives the scripts that are destroyed with their scene and can still
    // be read afterwards.
    static inline int answers = 0;
    void fetch(const std::string& url) { start_routine(download(url)); }

private:
    // The address is taken by value to live in the coroutine frame. The count rises only if the
    // routine is resumed after its wait.
    engine::Routine download(std::string url) {
        const auto request = engine().services().http().get_picture(url);
        co_await request->finished();
        ++answers;
    }
};

TEST_F(CurlHttpClientTest, LeavingTheSceneDropsItsDownloads) {
    server.on("/slow", {200, {}, {}, true});
    test::Harness h;
    h.engine().registry().add<Fetcher>("Fetcher");
    engine::CurlHttpClient& http = h.engine().services().use_http(std::make_unique<engine::CurlHttpClient>(
        std::make_unique<engine::SdlImageDecoder>(), engine::HttpLimits{1000, 300, 1024, 3}));
    const char* scene = R"({"objects":[{"name":"fetcher","components":[{"type":"Fetcher"}]}]})";
    h.load_text(scene);
    Fetcher::answers = 0;
    h.object("fetcher").get<Fetcher>()->fetch(server.url("/slow"));
    h.object("fetcher").get<Fetcher>()->fetch(server.url("/missing"));
    // One transfer over but not handed over yet, one still going.
    std::this_thread::sleep_for(100ms);
    h.load_text(scene);
    for (int i = 0; i < 100; ++i) {
        h.frames(1);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(Fetcher::answers, 0);
    // The client goes on serving the new scene.
    const auto request = http.get_picture(server.url("/missing"));
    frames_until_done(http, *request);
    EXPECT_EQ(request->outcome().status, 404);
}

} // namespace
