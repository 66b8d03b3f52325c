/*
 * Checks the promotion picture: when it is requested, what is on screen while it loads, and how
 * the logo returns if it fails. The stored "exit" count decides at scene load whether a download
 * starts; the promotion then replaces the logo at once and stays only if the picture arrives. The
 * first tests use the harness's scripted HTTP client, where outcomes are chosen by hand. The
 * ImagesUrlDownload fixture swaps in the curl client and a local server, so its tests wait in real
 * time.
 */
#include "game/services/images_url.hpp"

#include "engine/net/curl_http_client.hpp"
#include "engine/net/scripted_http.hpp"
#include "engine/net/sdl_image_decoder.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/ui/image.hpp"
#include "game/state/links.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/picture_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Both the promotion and the logo are active in the scene text; the script has to hide one of
// them, which is why the helpers below check the pair.
const char* const k_promotion = R"({"objects": [
    {"name": "Promotion", "components": [
        {"type": "images_url", "img": "/Canvas/Ads/Picture", "ads": "/Canvas/Ads", "bearlogo": "/Canvas/Logo"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ads", "components": [{"type": "UiRect"}, {"type": "Button", "on_click": [
            {"target": "/Promotion", "script": "images_url", "op": "web_klik"}]}], "children": [
            {"name": "Picture", "components": [{"type": "UiRect"}, {"type": "Image"}]}]},
        {"name": "Logo", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}]})";

bool promotion_shown(test::Harness& h) { return h.active("Canvas/Ads") && !h.active("Canvas/Logo"); }
bool logo_shown(test::Harness& h) { return !h.active("Canvas/Ads") && h.active("Canvas/Logo"); }
// The reference points into the scene's Image component, so it must not be used after another
// scene is loaded.
const engine::Sprite& shown_sprite(test::Harness& h) {
    return h.object("Canvas/Ads/Picture").get<engine::Image>()->override_sprite();
}

TEST(ImagesUrl, NoDownloadUntilThePlayerHasClaimedARewardTwice) {
    // -1 stands for a fresh install and leaves the key absent. 0 and 1 are below the limit; the
    // next test shows that 2 starts the download.
    for (const int exit : {-1, 0, 1}) {
        SCOPED_TRACE(exit);
        test::Harness h;
        if (exit >= 0) h.store().write_int("exit", exit);
        h.load_text(k_promotion);
        h.frames(3);
        EXPECT_TRUE(h.http().requested().empty());
        EXPECT_TRUE(logo_shown(h));
        EXPECT_FALSE(h.log().contains("COUNTER: "));
    }
}

TEST(ImagesUrl, OfflineThePromotionShowsUntilTheRequestFails) {
    test::Harness h;
    h.store().write_int("exit", 2);
    h.load_text(k_promotion);
    h.frames(1);
    EXPECT_TRUE(h.log().contains("COUNTER: 2"));
    EXPECT_TRUE(promotion_shown(h));
    // No answer was scripted for this address, so the request fails, and the next frame has to
    // bring the logo back.
    ASSERT_EQ(h.http().requested(),
              std::vector<std::string>{std::string(game::Links::web_site) + "/images/ads_internal.jpg"});
    h.frames(1);
    EXPECT_TRUE(logo_shown(h));
    EXPECT_EQ(shown_sprite(h).picture, nullptr);
}

TEST(ImagesUrl, ThePromotionOpensTheMakersSiteAndLeavingDropsTheDownload) {
    test::Harness h;
    // The override ends in a slash while picture_url has a single one before "images". If the
    // slash were not dropped, the hold below would miss the request, which would then fail and
    // hide the button before the click.
    h.engine().services().set_site_override("http://127.0.0.1:9/");
    h.store().write_int("exit", 6);
    const std::string picture_url = "http://127.0.0.1:9/images/ads_internal.jpg";
    // Holding the request keeps the promotion on screen for as long as the test needs it.
    h.http().hold(picture_url);
    h.load_text(k_promotion);
    h.frames(2);
    ASSERT_TRUE(h.click("Canvas/Ads"));
    EXPECT_TRUE(h.log().contains("Open URL: http://127.0.0.1:9"));
    h.load_text(R"({"objects": [{"name": "Elsewhere"}]})");
    // The answer arrives when the scene that asked is gone. The test passes if the frames run
    // through and the new scene is still in place.
    h.http().answer(picture_url, engine::HttpOutcome::failure("too late"));
    h.frames(3);
    EXPECT_EQ(h.scene().name(), "TEST");
}

// Downloads from a real server on a loopback port.
class ImagesUrlDownload : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine().services().use_http(std::make_unique<engine::CurlHttpClient>(
            std::make_unique<engine::SdlImageDecoder>(), engine::HttpLimits{1000, 2000, 4 * 1024 * 1024, 3}));
        h.engine().services().set_site_override(server.url(""));
        h.store().write_int("exit", 3);
    }
    // Frames of about 5 ms until the promotion settles, at most 10 s of them.
    void start_and_wait() {
        h.load_text(k_promotion);
        h.frames(1);
        EXPECT_TRUE(promotion_shown(h));
        // The download runs as a scene routine, so a count of zero means it has ended, well or
        // badly. The sleep gives the real network time to work between frames.
        for (int frame = 0; frame < 2000 && h.scene().routine_count() > 0; ++frame) {
            h.frames(1);
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_EQ(h.scene().routine_count(), 0u) << "the download never ended";
    }
    void serve(test::HttpServer::Reply reply) { server.on("/images/ads_internal.jpg", std::move(reply)); }

    // The server is declared first and so destroyed last: the harness and its HTTP client are gone
    // before the server stops.
    test::HttpServer server;
    test::Harness h;
};

TEST_F(ImagesUrlDownload, APictureIsShownWholeHeldByItsCentre) {
    serve({200, "Content-Type: image/jpeg\r\n", test::picture_file(300, 200, test::PictureFormat::Jpeg)});
    start_and_wait();
    EXPECT_TRUE(promotion_shown(h));
    const engine::Sprite& sprite = shown_sprite(h);
    ASSERT_NE(sprite.picture, nullptr);
    EXPECT_EQ(sprite.picture->width, 300);
    EXPECT_EQ(sprite.picture->height, 200);
    // The sprite covers the full 300 x 200 picture, and its pivot is given in pixels, so the
    // centre is (150, 100) rather than (0.5, 0.5).
    EXPECT_EQ(sprite.rect, glm::ivec4(0, 0, 300, 200));
    EXPECT_EQ(sprite.pivot, engine::Vec2(150.0f, 100.0f));
}

TEST_F(ImagesUrlDownload, AnyFailedDownloadBringsTheLogoBack) {
    const auto dir = test::make_temp_dir("promotion");
    const auto local = dir / "local.jpg";
    // This file is a valid picture, so following the redirect to it would show a sprite and fail
    // the case. The temporary stream closes at the end of the statement, which puts the bytes on
    // disk before the server refers to them.
    std::ofstream(local, std::ios::binary) << test::picture_file(8, 8, test::PictureFormat::Jpeg);
    const std::string jpeg = test::picture_file(300, 200, test::PictureFormat::Jpeg);
    // The replies fail at different stages: status, transfer, decoding and redirects. The 60000 x
    // 60000 header claims 3.6 billion pixels, 14.4 GB at four bytes each, so it must be refused
    // rather than allocated.
    const struct {
        const char* what;
        test::HttpServer::Reply reply;
    } cases[] = {
        {"404", {404, {}, "missing"}},
        {"500", {500, {}, "broken"}},
        {"no answer", {200, {}, {}, true}},
        {"endless body", {200, {}, {}, false, 256u * 1024 * 1024}},
        {"not a picture", {200, "Content-Type: image/jpeg\r\n", "<html>surprise</html>"}},
        {"60000 x 60000", {200, {}, test::jpeg_claiming(60000, 60000)}},
        {"jpeg cut in half", {200, "Content-Type: image/jpeg\r\n", jpeg.substr(0, jpeg.size() / 2)}},
        {"redirect to a file", {302, "Location: file://" + local.string() + "\r\n", {}}},
        {"redirect loop", {302, "Location: /images/ads_internal.jpg\r\n", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.reply);
        // Each round reloads the scene and first expects the promotion, so a logo left over from
        // the previous case cannot pass for this one.
        start_and_wait();
        EXPECT_TRUE(logo_shown(h));
        EXPECT_EQ(shown_sprite(h).picture, nullptr);
    }
    // The endless body alone offers 256 MiB. Less than 32 MiB sent over all cases shows that the
    // client broke the transfer off instead of reading it and discarding it afterwards.
    EXPECT_LT(server.streamed(), 32u * 1024 * 1024);
    std::filesystem::remove_all(dir);
}

} // namespace
