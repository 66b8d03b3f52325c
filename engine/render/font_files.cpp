/*
 * Looks for DejaVu Sans in a fixed list of directories; the first that holds the regular face
 * wins.
 */
#include "engine/render/font_files.hpp"

namespace engine {

std::optional<FontFiles> find_fonts(std::string& error) {
    static const char* const k_dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu",
                                         "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"};
    // The overloads that take `ec` do not throw, so a directory that cannot be read counts as one
    // without the font.
    std::error_code ec;
    for (const char* dir : k_dirs) {
        FontFiles f{std::filesystem::path(dir) / "DejaVuSans.ttf", std::filesystem::path(dir) / "DejaVuSans-Bold.ttf"};
        if (std::filesystem::is_regular_file(f.regular, ec)) {
            // A missing bold face is no failure: both paths then name the regular file.
            if (!std::filesystem::is_regular_file(f.bold, ec)) f.bold = f.regular;
            return f;
        }
    }
    error =
        "The font DejaVuSans.ttf was not found (looked in /usr/share/fonts/truetype/dejavu and nearby); "
        "install the Debian package fonts-dejavu-core";
    return std::nullopt;
}

} // namespace engine
