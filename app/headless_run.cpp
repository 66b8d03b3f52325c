#include "app/headless_run.hpp"

#include "app/input_script.hpp"
#include "engine/core/engine.hpp"

#include <cstdio>

namespace {

constexpr float k_frame = 1.0f / 60.0f;
constexpr long k_default_frames = 60;

} // namespace

int run_headless(const RunOptions& options, engine::Engine& engine) {
    InputScript script;
    std::string error;
    if (!options.input_file.empty() && !script.load(options.input_file, error)) {
        std::fprintf(stderr, "bearblade: %s\n", error.c_str());
        return 2;
    }
    const long limit = options.frames.value_or(options.input_file.empty() ? k_default_frames : 0);
    long frames = 0;
    engine.input().begin_frame();
    while (!engine.quit_requested()) {
        const InputScript::Due due = script.before_frame(engine, frames, error);
        if (due == InputScript::Due::failed) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 1;
        }
        if (due == InputScript::Due::finished && frames >= limit) break;
        engine.frame(k_frame);
        engine.input().begin_frame();
        ++frames;
    }
    std::printf("frames: %ld%s\n", frames, engine.quit_requested() ? " (quit)" : "");
    return 0;
}
