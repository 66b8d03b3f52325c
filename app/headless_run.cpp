/*
 * Steps the engine in a plain loop with the script acting before each frame, until a quit request,
 * a stop signal, a failed command or the frame limit ends it. Input is begun anew before the
 * script acts, so what it presses belongs to the coming frame.
 */
#include "app/headless_run.hpp"

#include "app/input_script.hpp"
#include "app/stop_signal.hpp"
#include "engine/core/engine.hpp"

#include <cstdio>

namespace {

constexpr float k_frame = 1.0f / 60.0f;
constexpr long k_default_frames = 60;

} // namespace

int run_headless(const RunOptions& options, engine::Engine& engine, InputScript& script) {
    std::string error;
    const bool scripted = !options.input_file.empty() || !options.replay_file.empty();
    // With a limit of 0 the script's end alone decides when a scripted run stops.
    const long limit = options.frames.value_or(scripted ? 0 : k_default_frames);
    long frames = 0;
    engine.input().begin_frame();
    while (!engine.quit_requested() && !stop_signal()) {
        const InputScript::Due due = script.before_frame(engine, frames, error);
        if (due == InputScript::Due::failed) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 1;
        }
        // --frames N ends the run at frame N, mid-script too; without it the script's end does.
        if (frames >= limit && (due == InputScript::Due::finished || options.frames)) break;
        engine.frame(script.frame_time().value_or(k_frame));
        engine.input().begin_frame();
        ++frames;
    }
    std::printf("frames: %ld%s\n", frames, engine.quit_requested() ? " (quit)" : "");
    return 0;
}
