/*
 * Checks that a picture fetched over HTTP becomes the texture of the board it belongs to, and that
 * a failed fetch changes nothing but the log. The scripted HTTP client holds the answer for one
 * address; the first frame sends the request and the next one applies the result.
 */
#include "game/services/images_get.hpp"

#include "engine/net/scripted_http.hpp"
#include "engine/view/mesh_renderer.hpp"
#include "game/state/links.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

// TEXTURE is a placeholder that makes this invalid JSON until board() has replaced it.
const char* const k_board = R"({"objects": [
    {"name": "Board", "components": [
        {"type": "MeshRenderer", "primitive": "box", "texture": "wood.png"}, {"type": "images_get"TEXTURE}]}]})";

// With an empty texture_url the field is left out altogether, so the script falls back to its own
// address under Links::web_site.
std::string board(const std::string& texture_url = "") {
    std::string scene = k_board;
    scene.replace(scene.find("TEXTURE"), 7, texture_url.empty() ? "" : ", \"TextureURL\": \"" + texture_url + "\"");
    return scene;
}

std::shared_ptr<const engine::Picture> picture(int width, int height) {
    auto p = std::make_shared<engine::Picture>();
    p->width = width;
    p->height = height;
    // Four bytes a pixel: 300 x 200 needs 240000 bytes.
    p->rgba.assign(static_cast<std::size_t>(width * height * 4), 200);
    return p;
}

const engine::MeshRenderer& renderer(test::Harness& h) { return *h.object("Board").get<engine::MeshRenderer>(); }

TEST(ImagesGet, TheDownloadedPictureBecomesTheMainTexture) {
    test::Harness h;
    const std::string url = std::string(game::Links::web_site) + "/images/coba.jpg";
    const auto shown = picture(300, 200);
    h.http().answer(url, engine::HttpOutcome::success(shown));
    h.load_text(board());
    h.frames(1);
    EXPECT_EQ(h.http().requested(), std::vector<std::string>{url});
    EXPECT_EQ(renderer(h).main_texture, nullptr);
    h.frames(1);
    // This compares pointers: the renderer must hold the very picture that was delivered, not a
    // copy.
    EXPECT_EQ(renderer(h).main_texture, shown);
}

TEST(ImagesGet, AFailureIsLoggedAndTheSceneTextureStays) {
    test::Harness h;
    const std::string url = "http://127.0.0.1:9/elsewhere.png";
    h.http().answer(url, engine::HttpOutcome::http_error(404));
    h.load_text(board(url));
    h.frames(2);
    EXPECT_EQ(h.http().requested(), std::vector<std::string>{url});
    EXPECT_TRUE(h.log().contains("HTTP status 404"));
    // main_texture stays null and the scene's own texture name is kept, so the board still has its
    // wood to show.
    EXPECT_EQ(renderer(h).main_texture, nullptr);
    EXPECT_EQ(renderer(h).texture, "wood.png");
}

} // namespace
