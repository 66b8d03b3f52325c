#pragma once

#include "engine/input/bindings.hpp"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Log;

// What the player chose about sound, screen and controls. Fractions run from
// 0 to 1; the touch controls' size is a scale of their laid-out size.
struct Settings {
    static constexpr float k_min_touch_size = 0.6f;
    static constexpr float k_max_touch_size = 1.4f;
    // Fainter than this the controls could not be found again.
    static constexpr float k_min_touch_opacity = 0.2f;
    static constexpr int k_min_window_width = 160;
    static constexpr int k_min_window_height = 120;
    static constexpr int k_max_window_side = 16384;

    // How often a frame may be drawn: the display's refresh, a rate, or
    // without a cap. Vertical sync alone is not always honoured.
    static constexpr std::array<std::string_view, 4> k_frame_caps = {"display", "60", "120", "off"};

    float music_volume = 0.7f;
    float sound_volume = 1.0f;
    bool fullscreen = false;
    bool vsync = true;
    bool frame_counter = false;
    std::string frame_cap = "display";
    // A key hint beside each control of play the first time it shows in a level.
    bool key_hints = true;
    // The sun's shadow map; off spares a slow renderer its cost.
    bool shadows = true;
    float touch_size = 1.0f;
    float touch_opacity = 0.8f;
    // The window's size when it last closed out of fullscreen.
    int window_width = 1280;
    int window_height = 720;
    Bindings bindings = Bindings::defaults();

    // Every value brought into its range.
    Settings clamped() const;
    // Frames a second at most: 0 for the display's own rate, -1 for none.
    int frame_cap_rate() const;
    bool operator==(const Settings&) const = default;
};

// The settings file: a small JSON object. Larger files are refused unread.
inline constexpr std::size_t k_max_settings_file_size = 64 * 1024;

// Reads a settings file's text. A field that is missing keeps its default;
// one of the wrong type or out of range falls back to its default with one
// warning naming `file_name` and the field. Returns how many fields were bad
// (a text that is no JSON object counts as one).
int parse_settings(std::string_view text, std::string_view file_name, Log& log, Settings& out);
std::string settings_text(const Settings& settings);

// Reads `file`. A missing file gives the defaults quietly; a damaged one is
// moved aside (never deleted), what could be read is kept, and a whole file
// is written in its place.
Settings load_settings_file(const std::filesystem::path& file, Log& log);
// Writes through a temporary file that is synced and renamed over `file`, so
// a kill leaves the old settings or the new, never half of either. False,
// with a warning, when it could not.
bool save_settings_file(const std::filesystem::path& file, const Settings& settings, Log& log);

} // namespace engine
