#pragma once

#include "app/input_script.hpp"
#include "engine/core/engine.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

// The input file the bytes make, read as the game reads --input and --replay.
inline bool load_script_bytes(std::string_view bytes, InputScript& script, std::string& error) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bearblade-script-fuzz-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const bool loaded = script.load(file.string(), error);
    std::filesystem::remove(file);
    return loaded;
}

// Plays a loaded script as the headless run does, for at most `frames`
// frames, so a long wait costs no more than a short one.
inline void play_script(engine::Engine& engine, InputScript& script, long frames) {
    std::string failure;
    engine.input().begin_frame();
    for (long frame = 0; frame < frames; ++frame) {
        if (script.before_frame(engine, frame, failure) != InputScript::Due::frame) break;
        engine.frame(script.frame_time().value_or(1.0f / 60.0f));
        engine.input().begin_frame();
    }
}

} // namespace fuzz
