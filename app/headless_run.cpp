#include "app/headless_run.hpp"

#include "app/input_script.hpp"
#include "engine/core/engine.hpp"

#include <cstdio>

namespace {

constexpr float k_frame = 1.0f / 60.0f;
constexpr long k_default_frames = 60;

void step(engine::Engine& e, long& frames) {
    e.frame(k_frame);
    e.input().begin_frame();
    ++frames;
}

} // namespace

int run_headless(const RunOptions& options, engine::Engine& engine) {
    std::vector<InputCommand> commands;
    if (!options.input_file.empty()) {
        std::string error;
        if (!parse_input_script(options.input_file, commands, error)) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 2;
        }
    }
    const long limit = options.frames.value_or(commands.empty() ? k_default_frames : 0);
    long frames = 0;
    engine.input().begin_frame();
    for (const auto& c : commands) {
        if (engine.quit_requested()) break;
        if (c.verb == "wait") {
            const long n = std::stol(c.args[0]);
            for (long i = 0; i < n && !engine.quit_requested(); ++i) step(engine, frames);
            continue;
        }
        std::string failure;
        if (!apply_input_command(engine, c, failure)) {
            std::fprintf(stderr, "bearblade: %s:%d: %s (frame %ld)\n", options.input_file.c_str(), c.line,
                         failure.c_str(), frames);
            return 1;
        }
    }
    while (frames < limit && !engine.quit_requested()) step(engine, frames);
    std::printf("frames: %ld%s\n", frames, engine.quit_requested() ? " (quit)" : "");
    return 0;
}
