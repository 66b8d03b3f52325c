#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class Engine;
}

class Recorder;

// One line of an input file, its words already read as what its verb takes.
struct InputCommand {
    using Value = std::variant<std::string, long, float, bool>;
    int line = 0;
    std::size_t verb = 0; // index into the verb table
    std::vector<Value> values;
    std::string text; // the line as written
};

// How a replay starts: its scene, seed, clock and the saved keys already held.
struct ReplayStart {
    struct Key {
        std::string name;
        std::variant<std::int32_t, float, std::string> value;
    };
    std::string scene;
    std::uint32_t seed = 1;
    std::int64_t clock_seconds = 0; // since 1970, UTC
    long utc_offset_minutes = 0;
    std::string date_pattern;
    std::vector<Key> keys;
};

// Timed commands read from a file, played between frames by the headless and
// the windowed run alike. A replay is such a file that begins with start lines.
class InputScript {
public:
    // Reads the whole file first, so a malformed one runs nothing. False with
    // a message naming the file and line.
    bool load(const std::string& file, std::string& error);

    enum class Due {
        frame,    // a wait is running: the script wants this frame
        finished, // every command has run
        failed,   // an expectation did not hold or its target is missing
    };
    // Applies the commands due before frame number `frame`, up to the next wait.
    // On `failed`, `failure` names the file, line and frame.
    Due before_frame(engine::Engine& engine, long frame, std::string& failure);

    // The frame time the file set for the frames to come, if it set one.
    std::optional<float> frame_time() const { return m_frame_time; }
    // The start lines of a replay, if the file has them.
    const std::optional<ReplayStart>& replay_start() const { return m_start; }
    // Hears the checks and saved-key writes as they run, so a recording keeps them.
    void set_recorder(Recorder* recorder) { m_recorder = recorder; }

private:
    std::string m_file;
    std::vector<InputCommand> m_commands;
    std::optional<ReplayStart> m_start;
    std::optional<float> m_frame_time;
    Recorder* m_recorder = nullptr;
    std::size_t m_next = 0;
    long m_wait = 0;
};

// The verbs an input file may use, one per line, for the usage text.
std::string input_verbs_help();
