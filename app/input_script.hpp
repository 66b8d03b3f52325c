#pragma once

#include <string>
#include <variant>
#include <vector>

namespace engine {
class Engine;
}

// One line of an input file, its words already read as what its verb takes.
struct InputCommand {
    using Value = std::variant<std::string, long, float, bool>;
    int line = 0;
    std::size_t verb = 0;  // index into the verb table
    std::vector<Value> values;
};

// Timed commands read from a file, played between frames by the headless and
// the windowed run alike.
class InputScript {
public:
    // Reads the whole file first, so a malformed one runs nothing. False with
    // a message naming the file and line.
    bool load(const std::string& file, std::string& error);

    enum class Due {
        frame,     // a wait is running: the script wants this frame
        finished,  // every command has run
        failed,    // an expectation did not hold or its target is missing
    };
    // Applies the commands due before frame number `frame`, up to the next wait.
    // On `failed`, `failure` names the file, line and frame.
    Due before_frame(engine::Engine& engine, long frame, std::string& failure);

private:
    std::string m_file;
    std::vector<InputCommand> m_commands;
    std::size_t m_next = 0;
    long m_wait = 0;
};

// The verbs an input file may use, one per line, for the usage text.
std::string input_verbs_help();
