#include "app/windowed_run.hpp"

#include "app/input_script.hpp"
#include "app/recorder.hpp"
#include "app/stop_signal.hpp"
#include "engine/core/engine.hpp"
#include "engine/window/game_window.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#ifdef __EMSCRIPTEN__
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/store.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>
#endif

namespace {

// Peak resident memory of this process in MB, from the kernel's own count.
double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

engine::WindowSettings window_settings(const RunOptions& options, const engine::Engine& engine,
                                       bool scripted_recording) {
    engine::WindowSettings settings;
    settings.width = options.width.value_or(engine.settings().window_width);
    settings.height = options.height.value_or(engine.settings().window_height);
    settings.vsync = !options.no_vsync && options.screenshot.empty();
    settings.player_window = options.screenshot.empty();
    settings.fixed_frame_time = !options.screenshot.empty() || !options.replay_file.empty() || scripted_recording;
    settings.live_input = options.replay_file.empty();
    settings.screenshot_dir = options.data_dir;
    // Ours first, so a player's own line for the same pad wins.
    settings.controller_mappings = {engine.asset_dir() / "controllers.txt",
                                    settings.screenshot_dir / "controllers.txt"};
    return settings;
}

// One windowed run, a frame at a time.
class WindowedRun {
public:
    WindowedRun(const RunOptions& options, engine::Engine& engine, InputScript& script, Recorder* recorder) :
        m_options(options),
        m_engine(engine),
        m_script(script),
        m_recorder(recorder),
        m_replaying(!options.replay_file.empty()),
        // A scripted recording counts its waits in frames, so its frames are
        // the fixed 1/60 s of a headless run, and it ends with its script.
        m_scripted_recording(recorder && !options.input_file.empty()),
        m_window(engine, window_settings(options, engine, m_scripted_recording)),
        // A screenshot is of frame N (the first frame by default); --frames
        // alone runs N frames and reports how fast they went.
        m_limit(options.frames.value_or(options.screenshot.empty() ? 0 : 1)) {}

    // The exit status when the window cannot open.
    std::optional<int> open() {
        std::string error;
        if (!m_window.open(error)) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 1;
        }
        m_window.set_recorder(m_recorder);
        m_first_frame = std::chrono::steady_clock::now();
        return std::nullopt;
    }

    const engine::GameWindow& window() const { return m_window; }

    // One frame; the exit status once the run is over.
    std::optional<int> step() {
        if (m_window.done() || stop_signal() || (m_limit > 0 && m_frames >= m_limit)) return report();
        std::string error;
        m_window.poll_events();
        const InputScript::Due due = m_script.before_frame(m_engine, m_frames, error);
        if (due == InputScript::Due::failed) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 1;
        }
        if (due == InputScript::Due::finished && (m_replaying || m_scripted_recording)) return report();
        const bool counted = !m_window.paused();
        if (m_recorder && counted) m_recorder->before_frame(m_engine);
        m_window.advance(m_script.frame_time());
        if (m_recorder && counted) m_recorder->after_frame(m_engine.time().unscaled_delta);
        m_window.render();
        m_frames += counted ? 1 : 0;
        if (!m_options.screenshot.empty() && m_frames == m_limit &&
            !m_window.save_screenshot(m_options.screenshot, error)) {
            std::fprintf(stderr, "bearblade: screenshot: %s\n", error.c_str());
            return 1;
        }
        m_window.present();
        if (m_frames == 1 && counted && m_limit > 0) {
            m_first_frame = std::chrono::steady_clock::now();
            std::puts("first frame presented");
            std::fflush(stdout);
        }
        return std::nullopt;
    }

private:
    int report() const {
        if (m_limit > 0) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - m_first_frame).count();
            const double fps = m_frames > 1 && seconds > 0.0 ? static_cast<double>(m_frames - 1) / seconds : 0.0;
            std::printf("frames: %ld, %.2f fps after the first, peak memory %.1f MB%s\n", m_frames, fps,
                        peak_memory_mb(), m_engine.quit_requested() ? " (quit)" : "");
        }
        return 0;
    }

    const RunOptions& m_options;
    engine::Engine& m_engine;
    InputScript& m_script;
    Recorder* m_recorder;
    const bool m_replaying;
    const bool m_scripted_recording;
    engine::GameWindow m_window;
    const long m_limit;
    long m_frames = 0;
    std::chrono::steady_clock::time_point m_first_frame;
};

#ifdef __EMSCRIPTEN__
// The run and what it ends with, held while the browser calls its frames.
struct BrowserRun {
    std::unique_ptr<WindowedRun> run;
    std::function<int(int)> finished;
    engine::Engine& engine;
};
std::optional<BrowserRun> g_browser_run;

// What the page's tests read: the scene, the bear, the saved keys, and where
// each shown interface element sits in the canvas's CSS pixels (y down).
std::string page_view() {
    const WindowedRun& run = *g_browser_run->run;
    engine::Engine& engine = g_browser_run->engine;
    nlohmann::json view;
    const engine::Scene* scene = engine.scene();
    view["scene"] = scene ? scene->name() : "";
    if (const engine::Object* player = scene ? scene->find("Player") : nullptr) {
        const engine::Vec3 p = player->transform().position();
        view["player"] = {p.x, p.y, p.z};
    }
    nlohmann::json& keys = view["keys"];
    for (const auto& entry : engine.store().entries())
        std::visit([&keys, &entry](const auto& v) { keys[entry.first] = v; }, entry.second);
    nlohmann::json& ui = view["ui"];
    const engine::GameWindow& window = run.window();
    for (const engine::UiElement& e : window.ui().elements) {
        const engine::Vec2 centre = window.to_window_points(window.ui().point(e, engine::Vec2(0.5f)));
        ui.push_back({{"path", e.object->path()}, {"x", centre.x}, {"y", centre.y}});
    }
    return view.dump();
}

void browser_frame() {
    if (const std::optional<int> status = g_browser_run->run->step()) {
        emscripten_cancel_main_loop();
        g_browser_run->run.reset();
        g_browser_run->finished(*status);
    }
}
#endif

} // namespace

#ifdef __EMSCRIPTEN__
// The page's view of the running game as JSON, valid until the next call;
// "{}" once the run is over.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bearblade_page_view() {
    static std::string text;
    text = g_browser_run && g_browser_run->run ? page_view() : "{}";
    return text.c_str();
}
#endif

int run_windowed(const RunOptions& options, engine::Engine& engine, InputScript& script, Recorder* recorder,
                 std::function<int(int)> finished) {
    auto run = std::make_unique<WindowedRun>(options, engine, script, recorder);
    if (const std::optional<int> failed = run->open()) {
        run.reset();
        return finished(*failed);
    }
#ifdef __EMSCRIPTEN__
    g_browser_run.emplace(BrowserRun{std::move(run), std::move(finished), engine});
    // Frames at the display's rate, as requestAnimationFrame gives them.
    emscripten_set_main_loop(browser_frame, 0, 0);
    return 0;
#else
    std::optional<int> status;
    while (!(status = run->step())) {}
    run.reset();
    return finished(*status);
#endif
}
