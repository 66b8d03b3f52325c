#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

// A scripted headless session: timed commands read from a file.
struct InputCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // everything after the first argument, for texts with blanks
};

// Parses the whole file first, so a malformed one runs nothing. False with a
// message naming the file and line.
bool parse_input_script(const std::string& file, std::vector<InputCommand>& out, std::string& error);

// Applies one command that is not "wait" to the engine, between frames. False
// with a message when an expectation does not hold or its target is missing.
bool apply_input_command(engine::Engine& engine, const InputCommand& command, std::string& failure);
