#pragma once

#include "app/options.hpp"

#include <filesystem>

namespace engine {
class Engine;
}

// Puts the real platform services into the engine of a windowed run; a
// headless run keeps the engine's silent, logged and scripted ones.
void use_platform_services(engine::Engine& engine, const RunOptions& options, const std::filesystem::path& data_dir);
