/*
 * Reads screenshots back for pixel checks and drives a window frame by frame for the frontend
 * tests. read_png decodes a file into tightly packed RGBA bytes, and the samplers of Picture index
 * that buffer four bytes to a pixel. run_frames polls events before it advances, so input queued
 * by a test is read ahead of that frame's step.
 */
#include "tests/frontend/frontend_support.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <set>

namespace test {

engine::Vec3 Picture::at(int x, int y) const {
    // The caller keeps x and y inside the picture, as no bounds are checked. At width 1280, (640,
    // 360) starts at byte (360 * 1280 + 640) * 4 = 1845760.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return engine::Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

int Picture::count_near(engine::Vec3 colour, float tolerance) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += near(at(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

int Picture::distinct_colours() const {
    std::set<std::uint32_t> seen;
    // Alpha is left out of the key, so pixels that differ only in alpha count as one colour.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(static_cast<std::uint32_t>(rgba[i]) << 16 | static_cast<std::uint32_t>(rgba[i + 1]) << 8 |
                    rgba[i + 2]);
    return static_cast<int>(seen.size());
}

std::optional<Picture> read_png(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Picture p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4);
    // Rows are copied one at a time because a surface's pitch may be wider than its w * 4 bytes of
    // pixels.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) * 4,
                    static_cast<const std::uint8_t*>(s->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch),
                    static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return p;
}

bool near(engine::Vec3 a, engine::Vec3 b, float tolerance) {
    const engine::Vec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

engine::WindowSettings test_window_settings(const std::filesystem::path& screenshot_dir, bool fixed_frame_time) {
    engine::WindowSettings s;
    s.vsync = false;
    s.fixed_frame_time = fixed_frame_time;
    s.screenshot_dir = screenshot_dir;
    return s;
}

::testing::AssertionResult opened(engine::GameWindow& window) {
    std::string error;
    if (window.open(error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

void run_frames(engine::GameWindow& window, int n) {
    for (int i = 0; i < n; ++i) {
        window.poll_events();
        window.advance();
        window.render();
        window.present();
    }
}

} // namespace test
