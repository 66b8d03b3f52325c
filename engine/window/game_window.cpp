/*
 * Runs an engine's scene in an SDL window drawn with OpenGL. open() must succeed before a frame is
 * run, since the frame methods use the window, the caches and the renderers it creates. The
 * interface is laid out twice a frame: poll_events() does it for the events to hit, and render()
 * again after the engine has moved the scene. advance() marks a frame that brought a new scene,
 * and render() and present() then hold back. Settings pass both ways: apply_settings() reads them,
 * while F11 and remember_size() write them.
 */
#include "engine/window/game_window.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/font_files.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/render/ui_renderer.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace engine {

namespace {
// A stall slows the game instead of making one long step: a frame that took 0.4 s advances it by
// 0.1 s.
constexpr float k_max_frame_time = 0.1f;
constexpr float k_fixed_frame_time = 1.0f / 60.0f;

bool wanted_vsync(const Engine& engine, const WindowSettings& window) {
    return window.vsync && engine.settings().vsync;
}
bool wanted_fullscreen(const Engine& engine, const WindowSettings& window) {
    return window.player_window && engine.settings().fullscreen;
}
} // namespace

GameWindow::GameWindow(Engine& engine, WindowSettings settings) : m_engine(engine), m_settings(std::move(settings)) {}

// Takes down what open() built, and copes with an open() that failed halfway: each step is guarded
// by its own pointer or flag.
GameWindow::~GameWindow() {
    m_counter.reset();
    m_notice.reset();
    if (m_window) {
        // remember_size() holds off while this is set, and no later frame will come to store a
        // size changed in the last one.
        m_resized = false;
        remember_size();
    }
    m_input.reset();
    // The renderers were built on the two caches, so they go first, and all of them before the
    // context, without which GL objects cannot be deleted.
    m_ui_renderer.reset();
    m_scene_renderer.reset();
    m_text.reset();
    m_textures.reset();
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_ttf) TTF_Quit();
    if (m_sdl) {
        IMG_Quit();
        // SDL counts the starts of each subsystem, so this gives back only what open() took and
        // leaves others, such as sound, running.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
}

// Each step that succeeds is noted in a member at once, so after a failure the destructor undoes
// just the steps that were made.
bool GameWindow::open(std::string& error) {
    std::string font_error;
    // Looked for before SDL starts, so that missing fonts fail without a window flashing up.
    const auto fonts = find_fonts(font_error);
    if (!fonts) {
        error = font_error;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("Cannot start the video system: ") + SDL_GetError();
        return false;
    }
    m_sdl = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) {
        error = std::string("Cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    m_ttf = true;

#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads these attributes when it creates the window and the context; set later they would
    // have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    load_controller_mappings();
    m_fullscreen = wanted_fullscreen(m_engine, m_settings);
    // A width or height of zero or less still gives a window: 0 becomes 64.
    m_window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(m_settings.width, 64), std::max(m_settings.height, 64),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                    (m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!m_window) {
        error = std::string("Cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
#ifndef __EMSCRIPTEN__
    // The version comes as ten times the major number plus the minor: 3.1 is 31, which is refused
    // and split into "3.1" for the message.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
#endif
    // Set to the opposite of what is wanted, so that apply_settings() sees a difference and sets
    // the swap interval; otherwise the driver's default would stay. m_fullscreen needs no such
    // step, as the window was created with it.
    m_vsync = !wanted_vsync(m_engine, m_settings);
    apply_settings();

    m_textures = std::make_unique<TextureCache>(m_engine.log(), m_engine.asset_dir());
    m_text = std::make_unique<TextCache>(*fonts);
    if (!m_text->check(error)) return false;
    m_scene_renderer = std::make_unique<SceneRenderer>(*m_textures);
    m_ui_renderer = std::make_unique<UiRenderer>(*m_textures, *m_text);
    if (!m_scene_renderer->init(error) || !m_ui_renderer->init(error)) {
        error = "Cannot build the shaders: " + error;
        return false;
    }

    build_frame_counter();
    build_save_notice();
    // Starts the clock here, so the first advance() does not count the time spent opening.
    m_last_tick = SDL_GetPerformanceCounter();
    return true;
}

void GameWindow::build_frame_counter() {
    m_counter = std::make_unique<Scene>(m_engine, "Frame counter");
    Object& root = m_counter->create_object("Canvas");
    root.add<Canvas>();
    Object& label = m_counter->create_object("Frame time", &root);
    auto& rect = label.add<UiRect>();
    // Zero is the bottom left, as the notice's 1 is the top: the label's own corner sits 12 to the
    // right of it and 8 up.
    rect.anchor_min = rect.anchor_max = rect.pivot = Vec2(0.0f, 0.0f);
    rect.position = Vec2(12.0f, 8.0f);
    rect.size = Vec2(420.0f, 30.0f);
    m_counter_text = &label.add<Text>();
    m_counter_text->font_size = 20.0f;
    m_counter_text->align = "left";
    m_counter_text->color = Vec4(1.0f, 1.0f, 0.6f, 1.0f);
}

// Asks the setting too, because the label keeps its last figures after the counter is turned off.
std::string GameWindow::frame_counter_text() const {
    return m_engine.settings().frame_counter && m_counter_text ? m_counter_text->text : std::string();
}

// Uses the times advance() collected; with none there would be a division by zero. Frames of 16,
// 16 and 40 ms give "24.0 ms  (slowest 40.0 ms)".
void GameWindow::draw_frame_counter() {
    if (!m_engine.settings().frame_counter || !m_counter || m_recent_frames.empty()) return;
    // The mean and the slowest, since a stall is what a player feels.
    float total = 0.0f, slowest = 0.0f;
    for (float t : m_recent_frames) {
        total += t;
        slowest = std::max(slowest, t);
    }
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.1f ms  (slowest %.1f ms)",
                  1000.0f * total / static_cast<float>(m_recent_frames.size()), 1000.0f * slowest);
    m_counter_text->text = figures;
    m_ui_renderer->draw(layout_ui(*m_counter, Vec2(pixel_size())), m_pointer);
}

void GameWindow::build_save_notice() {
    m_notice = std::make_unique<Scene>(m_engine, "Save notice");
    Object& root = m_notice->create_object("Canvas");
    root.add<Canvas>();
    Object& panel = m_notice->create_object("Notice", &root);
    auto& rect = panel.add<UiRect>();
    // Anchor and pivot are both the middle of the top edge, so the panel hangs from there and
    // stays centred at any window width.
    rect.anchor_min = rect.anchor_max = rect.pivot = Vec2(0.5f, 1.0f);
    // Top centre, between the corners where HUDs and menus keep their controls.
    rect.position = Vec2(0.0f, -14.0f);
    rect.size = Vec2(640.0f, 40.0f);
    panel.add<Image>().color = Vec4(0.55f, 0.08f, 0.05f, 1.0f);
    Object& label = m_notice->create_object("Text", &panel);
    auto& text_rect = label.add<UiRect>();
    // Anchors from corner to corner tie the text to the whole panel, so it needs no size of its
    // own.
    text_rect.anchor_min = Vec2(0.0f);
    text_rect.anchor_max = Vec2(1.0f);
    m_notice_text = &label.add<Text>();
    m_notice_text->font_size = 22.0f;
    m_notice_text->color = Vec4(1.0f);
}

std::string GameWindow::save_notice_text() const {
    // One arm is a temporary, so the whole expression is one; binding it to a const reference
    // keeps it alive to the end of the function.
    const std::string& problem = m_engine.has_store() ? m_engine.store().save_problem() : std::string();
    return problem.empty() ? std::string() : "Progress cannot be saved: " + problem;
}

// Asks anew each frame, so the notice goes away as soon as the store reports no problem.
void GameWindow::draw_save_notice() {
    const std::string text = save_notice_text();
    if (text.empty() || !m_notice) return;
    m_notice_text->text = text;
    m_ui_renderer->draw(layout_ui(*m_notice, Vec2(pixel_size())), m_pointer);
}

// On a high-density display this is larger than SDL_GetWindowSize(), which counts in points;
// drawing and layout use pixels.
glm::ivec2 GameWindow::pixel_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

// Scales and turns y over, the reverse of what SdlInput::handle() does. With 1280x720 points on
// 2560x1440 pixels, the pixel (200, 1340) becomes the point (100, 50).
Vec2 GameWindow::to_window_points(Vec2 pixel) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    const Vec2 pixels(pixel_size());
    // A window with no drawable area gets a scale of 1 instead of a division by zero.
    const Vec2 per_pixel = pixels.x > 0 && pixels.y > 0 ? Vec2(w, h) / pixels : Vec2(1.0f);
    return Vec2(pixel.x * per_pixel.x, (pixels.y - pixel.y) * per_pixel.y);
}

// Runs before the first poll_events(), which is where pads are opened, so their mappings are known
// by then.
void GameWindow::load_controller_mappings() {
    for (const auto& file : m_settings.controller_mappings) {
        std::error_code ec;
        // The error code keeps an unreadable path from throwing; such a file is passed over like a
        // missing one.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
        if (added < 0)
            m_engine.log().warning("Controller mappings in " + file.string() + " not read: " + SDL_GetError());
        else
            m_engine.log().message("Controller mappings read from " + file.string() + ": " + std::to_string(added));
    }
}

// Runs at least once a frame, so the window and the swap interval are touched only when the wanted
// value differs from the one last set.
void GameWindow::apply_settings() {
    const Settings& s = m_engine.settings();
    m_input->set_bindings(s.bindings);
    if (const bool fullscreen = wanted_fullscreen(m_engine, m_settings); fullscreen != m_fullscreen) {
        m_fullscreen = fullscreen;
        SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (const bool vsync = wanted_vsync(m_engine, m_settings); vsync != m_vsync) {
        // Noted before the attempt, so a driver that refuses is warned about once and not asked
        // again every frame.
        m_vsync = vsync;
        if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
            m_engine.log().warning(std::string("Vertical sync is not available: ") + SDL_GetError());
    }
}

// poll_events() calls this before it clears m_resized, so the flag still tells of the previous
// frame's events. A size event in frame 5 holds off frame 6; if frame 6 brings none, frame 7
// stores the size.
void GameWindow::remember_size() {
    if (m_resized || !m_size_changed || !m_settings.player_window) return;
    m_size_changed = false;
    // A fullscreen window's size is the screen's, not one to come back to.
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
    // Changes a copy of all the settings, so the player's other choices go back unaltered.
    Settings s = m_engine.settings();
    SDL_GetWindowSize(m_window, &s.window_width, &s.window_height);
    m_engine.change_settings(s);
}

void GameWindow::set_recorder(InputRecorder* recorder) {
    m_engine.input().set_recorder(recorder);
    m_pointer.set_recorder(recorder);
}

bool GameWindow::done() const { return m_close || m_engine.quit_requested(); }

void GameWindow::poll_events() {
    // Looking for a sound device can take a tenth of a second; the first
    // picture does not wait for it.
    if (!m_audio_started && m_frames_shown > 0) {
        m_engine.services().start_audio();
        m_audio_started = true;
    }
    // Comes before the event loop, so that the presses handled there belong to the new frame.
    m_engine.input().begin_frame();
    const Vec2 pixels(pixel_size());
    // Mouse events come in points while the interface is laid out in pixels; handle() needs both
    // sizes to convert.
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    // Input meets the interface as this frame's scene has it now.
    if (const Scene* scene = m_engine.scene())
        m_ui = layout_ui(*scene, pixels);
    else
        m_ui = UiFrame{pixels, {}, {}};
    m_pointer.sync(m_ui);
    // Before the events, so a binding changed during the last frame already holds for the keys
    // handled below.
    apply_settings();
    remember_size();
    m_resized = false;

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Sizes set by the program come as this event too, not as RESIZED.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            m_resized = true;
            m_size_changed = true;
        }
        // Closing the window and changes of focus still count during a replay; F11 and F12 are
        // dropped with the other keys.
        if (!m_settings.live_input && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
        SdlInput::Actions a;
        m_input->handle(e, m_engine.input(), m_pointer, m_ui, pixels, Vec2(w, h), a);
        if (a.close) m_close = true;
        if (a.toggle_fullscreen) {
            Settings s = m_engine.settings();
            s.fullscreen = !s.fullscreen;
            m_engine.change_settings(s);
            // This frame's regular call has already run, so without this one the switch would wait
            // for the next frame.
            apply_settings();
        }
        if (a.screenshot) m_f12 = true;
        // What follows deals with focus, so a run with fixed frame times never pauses.
        if (m_settings.fixed_frame_time) continue;
        if (a.focus_lost && !m_paused) {
            // Keys let go while another window has the focus send no event here; without the
            // release they would still be down on return.
            m_paused = true;
            m_input->release_all(m_engine.input());
            m_pointer.reset();
        }
        if (a.focus_gained) m_paused = false;
    }
    // Once, after all events, so the on-screen joysticks get the state the whole batch left
    // behind.
    if (m_settings.live_input) m_input->drive_joysticks(m_ui, m_engine.input(), m_pointer);
}

void GameWindow::advance(std::optional<float> given) {
    m_scene_fresh = false;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float real =
        static_cast<float>(static_cast<double>(now - m_last_tick) / static_cast<double>(SDL_GetPerformanceFrequency()));
    // Moved on before the pause check, so time spent paused is not added to the first frame after
    // it.
    m_last_tick = now;
    // Over half a second, and at least the last frame.
    if (m_recent_seconds > 0.5f) {
        // Cleared just before a new time goes in, so the list is never empty after advance(). At
        // 10 ms a frame it grows to about 51 entries and then starts again from one.
        m_recent_frames.clear();
        m_recent_seconds = 0.0f;
    }
    m_recent_frames.push_back(real);
    m_recent_seconds += real;
    if (m_paused) {
#ifndef __EMSCRIPTEN__
        // Nothing moves; don't spin while waiting for the focus to return.
        // (A browser stops calling a page that is out of sight by itself.)
        SDL_WaitEventTimeout(nullptr, 50);
#endif
        // The wait above was given no event to fill, so whatever ended it stays in the queue for
        // the next poll_events().
        return;
    }
    // A given time wins over the fixed one, and the fixed one over the clock.
    const float dt = given                         ? *given
                     : m_settings.fixed_frame_time ? k_fixed_frame_time
                                                   : std::min(real, k_max_frame_time);
    const Scene* before = m_engine.scene();
    // Asked before frame(), which may use up the request. Comparing pointers alone could miss a
    // new scene placed at the old one's address.
    const bool change = m_engine.pending_scene().has_value();
    m_engine.frame(dt);
    m_scene_fresh = change || m_engine.scene() != before;
    // Presses on the old scene's buttons must not land on the new one's.
    if (m_scene_fresh) m_pointer.reset();
}

void GameWindow::render() {
    const glm::ivec2 size = pixel_size();
    // A minimised window may have no height; the camera then keeps its last aspect instead of
    // dividing by zero.
    if (Scene* scene = m_engine.scene(); scene && size.y > 0)
        if (Camera* camera = scene->main_camera())
            camera->aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    // Laid out all the same: input sees the new scene's controls, never the old one's.
    if (const Scene* scene = m_engine.scene())
        m_ui = layout_ui(*scene, Vec2(size));
    else
        m_ui = UiFrame{Vec2(size), {}, {}};
    if (m_scene_fresh) return;
    m_scene_renderer->set_shadows(m_engine.settings().shadows);
    m_scene_renderer->draw(m_engine.scene(), size);
    m_ui_renderer->draw(m_ui, m_pointer);
    draw_save_notice();
    draw_frame_counter();
    // Last, so the picture includes the notice and the counter, and before present() swaps the
    // buffer away. F12 pressed in a frame that draws nothing stays pending until one that does.
    if (m_f12) save_f12_screenshot();
}

void GameWindow::save_f12_screenshot() {
    m_f12 = false;
    char stamp[32];
    const std::time_t t = std::time(nullptr);
    // Local time to the second: a second picture within the same second has the same name and
    // replaces the first.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    const auto file = m_settings.screenshot_dir / (std::string("screenshot-") + stamp + ".png");
    std::string error;
    std::error_code ec;
    // A failure here needs no report of its own, since writing the file then fails and gives the
    // message.
    std::filesystem::create_directories(m_settings.screenshot_dir, ec);
    if (save_screenshot(file, error))
        m_engine.log().message("Screenshot saved: " + file.string());
    else
        m_engine.log().warning("Screenshot not saved: " + error);
}

// Reads the back buffer, so it must be called after render() and before present(): a swap leaves
// that buffer's contents undefined.
bool GameWindow::save_screenshot(const std::filesystem::path& file, std::string& error) const {
    const glm::ivec2 size = pixel_size();
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no area";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.y));
    // No padding between rows, as the loop below finds row y at exactly row * y bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top; a picture's top to bottom. Alpha is opaque.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y) {
        // In a picture 720 rows high, row 0 is taken from GL's row 719.
        const std::uint8_t* src = pixels.data() + row * static_cast<std::size_t>(size.y - 1 - y);
        std::uint8_t* dst = flipped.data() + row * static_cast<std::size_t>(y);
        std::copy(src, src + row, dst);
        for (std::size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    // The surface borrows the memory of flipped and does not copy it, so it must be freed before
    // the vector goes. The format is named from the highest bits down, which on little-endian
    // machines means the bytes R, G, B, A.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), size.x, size.y, 32, static_cast<int>(row),
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

void GameWindow::present() {
    // Only pictures really put up are counted, as the sound waits for the first one. The pacing
    // below runs either way.
    if (!m_scene_fresh) {
        SDL_GL_SwapWindow(m_window);
        ++m_frames_shown;
    }
    pace();
}

int GameWindow::frame_cap() const {
    // Repeatable runs go as fast as they can: their time is not the clock's.
    if (m_settings.fixed_frame_time) return -1;
    // Zero stands for the display's own rate, or 60 when SDL cannot tell it. A negative rate is
    // passed on, and pace() takes it as no cap.
    const int rate = m_engine.settings().frame_cap_rate();
    if (rate != 0) return rate;
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
}

// Counts from when the last frame was due, not from when it ended, so small errors do not add up.
// At 60 a second and a million ticks a second the period is 16666: a frame done after 10000 sleeps
// 6 ms and gives up the remaining 666 ticks. One that is late by less than a period keeps its due
// time, so the next wait is shorter.
void GameWindow::pace() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t now = SDL_GetPerformanceCounter();
    const int rate = frame_cap();
    if (rate <= 0) {
        m_last_present = now;
        return;
    }
    const std::uint64_t period = frequency / static_cast<std::uint64_t>(rate);
    const std::uint64_t due = m_last_present + period;
    // Whole milliseconds of sleep, never a spin: a frame may come a little
    // early, and the next is due a period after this one was.
    while (now < due) {
        const std::uint64_t ms = (due - now) * 1000 / frequency;
        if (ms == 0) break;
        SDL_Delay(static_cast<Uint32>(ms));
        now = SDL_GetPerformanceCounter();
    }
    // A frame that ran long starts the count again instead of rushing the next ones.
    m_last_present = now > due + period ? now : due;
}

} // namespace engine
