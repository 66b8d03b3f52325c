#include "app/windowed_run.hpp"

#include "app/input_script.hpp"
#include "app/recorder.hpp"
#include "app/stop_signal.hpp"
#include "engine/core/engine.hpp"
#include "engine/window/game_window.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Peak resident memory of this process in MB, from the kernel's own count.
double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

} // namespace

int run_windowed(const RunOptions& options, engine::Engine& engine, InputScript& script, Recorder* recorder) {
    std::string error;
    const bool replaying = !options.replay_file.empty();
    // A scripted recording counts its waits in frames, so its frames are the
    // fixed 1/60 s of a headless run, and it ends with its script.
    const bool scripted_recording = recorder && !options.input_file.empty();
    engine::WindowSettings settings;
    settings.width = options.width.value_or(engine.settings().window_width);
    settings.height = options.height.value_or(engine.settings().window_height);
    settings.vsync = !options.no_vsync && options.screenshot.empty();
    settings.player_window = options.screenshot.empty();
    settings.fixed_frame_time = !options.screenshot.empty() || replaying || scripted_recording;
    settings.live_input = !replaying;
    settings.screenshot_dir = options.data_dir;
    // Ours first, so a player's own line for the same pad wins.
    settings.controller_mappings = {engine.asset_dir() / "controllers.txt", settings.screenshot_dir / "controllers.txt"};

    engine::GameWindow window(engine, settings);
    if (!window.open(error)) {
        std::fprintf(stderr, "bearblade: %s\n", error.c_str());
        return 1;
    }
    window.set_recorder(recorder);
    // A screenshot is of frame N (the first frame by default); --frames alone
    // runs N frames and reports how fast they went.
    const long limit = options.frames.value_or(options.screenshot.empty() ? 0 : 1);
    long frames = 0;
    auto first_frame = std::chrono::steady_clock::now();
    while (!window.done() && !stop_signal() && (limit == 0 || frames < limit)) {
        window.poll_events();
        const InputScript::Due due = script.before_frame(engine, frames, error);
        if (due == InputScript::Due::failed) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 1;
        }
        if (due == InputScript::Due::finished && (replaying || scripted_recording)) break;
        const bool counted = !window.paused();
        if (recorder && counted) recorder->before_frame(engine);
        window.advance(script.frame_time());
        if (recorder && counted) recorder->after_frame(engine.time().unscaled_delta);
        window.render();
        frames += counted ? 1 : 0;
        if (!options.screenshot.empty() && frames == limit && !window.save_screenshot(options.screenshot, error)) {
            std::fprintf(stderr, "bearblade: screenshot: %s\n", error.c_str());
            return 1;
        }
        window.present();
        if (frames == 1 && counted && limit > 0) {
            first_frame = std::chrono::steady_clock::now();
            std::puts("first frame presented");
            std::fflush(stdout);
        }
    }
    if (limit > 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - first_frame).count();
        const double fps = frames > 1 && seconds > 0.0 ? static_cast<double>(frames - 1) / seconds : 0.0;
        std::printf("frames: %ld, %.2f fps after the first, peak memory %.1f MB%s\n", frames, fps, peak_memory_mb(),
                    engine.quit_requested() ? " (quit)" : "");
    }
    return 0;
}
