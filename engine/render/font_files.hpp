#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
};

// The game's typeface from the system's font package (fonts-dejavu-core).
// When it is missing, `error` says what to install.
std::optional<FontFiles> find_fonts(std::string& error);

} // namespace engine
