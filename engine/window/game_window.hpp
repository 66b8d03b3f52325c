#pragma once

#include "engine/core/math.hpp"
#include "engine/view/ui_layout.hpp"
#include "engine/view/ui_pointer.hpp"
#include "engine/window/sdl_input.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Engine;
class InputRecorder;
class Scene;
class Text;
class TextureCache;
class TextCache;
class SceneRenderer;
class UiRenderer;

struct WindowSettings {
    std::string title = "Bearblade";
    int width = 1280;
    int height = 720;
    // False keeps vertical sync off whatever the player's settings say.
    bool vsync = true;
    // Every frame advances 1/60 s whatever the clock says, and the game keeps
    // running without focus: repeatable screenshots and tests.
    bool fixed_frame_time = false;
    // Where F12 puts its pictures.
    std::filesystem::path screenshot_dir;
    // False for a picture of a set size (a screenshot, an overview): the
    // player's fullscreen is not taken and the size is not remembered.
    bool player_window = true;
    // False while a replay plays: keys, pointer and pads are not heard.
    bool live_input = true;
    // Game-controller mapping files for pads SDL does not know, in order; a
    // later line for the same pad wins. Missing files are skipped.
    std::vector<std::filesystem::path> controller_mappings;
};

// The game in a window: SDL events into the engine's input and user
// interface, one engine frame, then the 3D and UI passes. A frame is
// poll_events(), advance(), render(), present(); callers may act in between
// (scripted input, screenshots). The player's settings for fullscreen, vsync
// and bindings take effect at the next poll_events(); the window's size and
// fullscreen state go back into them.
class GameWindow {
public:
    GameWindow(Engine& engine, WindowSettings settings);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Window, GL 3.3 context and font. False with one clear message when the
    // platform cannot start. The engine's sound starts once the first frame
    // is shown; no sound device is not a failure.
    bool open(std::string& error);

    // Starts a frame: new key states, the layout pointer input sees, events.
    void poll_events();
    // One engine frame of real time (at most 0.1 s), unless paused without
    // focus; `dt` gives the frame time instead (a replay's).
    void advance(std::optional<float> dt = std::nullopt);
    // Draws the frame; a frame in which a new scene was loaded draws nothing
    // and present() keeps the last picture up: the scene has run none of its
    // frames, so it would show as its file leaves it, for one frame.
    void render();
    // What render() drew, as a PNG.
    bool save_screenshot(const std::filesystem::path& file, std::string& error) const;
    void present();

    // The window was closed or the game asked to quit.
    bool done() const;
    bool paused() const { return m_paused; }
    // Frames put on the screen so far.
    long frames_shown() const { return m_frames_shown; }
    glm::ivec2 pixel_size() const;
    // The frame-time counter's text as last drawn ("" while it is off).
    std::string frame_counter_text() const;
    // The notice over every scene, HUD and menus alike, while saved progress
    // cannot be written ("" while saving works).
    std::string save_notice_text() const;
    // The user interface as laid out for the last input or render.
    const UiFrame& ui() const { return m_ui; }
    // A point in window pixels (y up) in SDL's window coordinates (y down).
    Vec2 to_window_points(Vec2 pixel) const;
    // Hears the player's keys and on-screen controls; null stops it.
    void set_recorder(InputRecorder* recorder);

private:
    void save_f12_screenshot();
    void load_controller_mappings();
    // Brings the window in line with the player's settings.
    void apply_settings();
    // A size the player dragged the window to, once the dragging has stopped.
    void remember_size();
    // The frame-time counter, drawn over everything when the player asks for it.
    void build_frame_counter();
    void draw_frame_counter();
    void build_save_notice();
    void draw_save_notice();
    // Frames a second the player allows (the display's own by default), or -1.
    int frame_cap() const;
    // Waits out what is left of this frame's share of a second under the cap.
    void pace();

    Engine& m_engine;
    WindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdl = false;
    bool m_ttf = false;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<TextCache> m_text;
    std::unique_ptr<SceneRenderer> m_scene_renderer;
    std::unique_ptr<UiRenderer> m_ui_renderer;
    // Holds open gamepads, so it goes before the video system does.
    std::unique_ptr<SdlInput> m_input = std::make_unique<SdlInput>();
    UiPointer m_pointer;
    UiFrame m_ui;
    bool m_close = false;
    bool m_paused = false;
    bool m_f12 = false;
    bool m_audio_started = false;
    // What the window was last set to from the settings.
    bool m_fullscreen = false;
    bool m_vsync = false;
    // The size changed this frame; it is kept once a frame passes without a change.
    bool m_resized = false;
    bool m_size_changed = false;
    // A scene of its own, so the counter shows over every scene and is in none.
    std::unique_ptr<Scene> m_counter;
    Text* m_counter_text = nullptr;
    // The same for the notice that progress cannot be saved.
    std::unique_ptr<Scene> m_notice;
    Text* m_notice_text = nullptr;
    // Frame times of the last half second, in seconds, for the counter's figures.
    std::vector<float> m_recent_frames;
    float m_recent_seconds = 0.0f;
    long m_frames_shown = 0;
    // The last advance loaded a new scene.
    bool m_scene_fresh = false;
    std::uint64_t m_last_tick = 0;
    std::uint64_t m_last_present = 0;
};

} // namespace engine
