/*
 * Reads and writes the player's settings as JSON, with a bad field falling back to its default
 * without spoiling the others. load_settings_file() starts from default Settings and lets
 * parse_settings() overwrite the fields that pass the checks in Reader. If anything was bad, the
 * file is set aside and a repaired one saved in its place. save_settings_file() writes and syncs a
 * temporary file before renaming it over the old one, so an interrupted save does not leave a
 * half-written settings file.
 */
#include "engine/settings/settings.hpp"

#include "engine/core/log.hpp"
#include "engine/store/sqlite.hpp"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// More than a player would bind to one action; a longer list is damage.
constexpr std::size_t k_max_bound_per_action = 4;
// Counted in bytes, so a name with non-ASCII letters may hold fewer characters.
constexpr std::size_t k_max_bound_name = 40;

// Checks one field per call and writes to the output only when the value is good, so the caller
// has to pass in the defaults. A missing field is not an error and is not counted, which lets a
// file from before a setting existed load quietly. The document, file name and log are only
// referred to and must outlive the reader.
class Reader {
public:
    Reader(const json& document, std::string_view file, Log& log) : m_doc(document), m_file(file), m_log(log) {}

    int bad() const { return m_bad; }

    void fraction(const char* field, float& out, float low, float high) {
        const json* v = find(field);
        if (!v) return;
        // Compared as the float it becomes, so a bound written out reads back in range.
        const float f = v->is_number() ? v->get<float>() : NAN;
        // Written as a negated range test so that NAN, used above for anything but a number, is
        // rejected: every comparison with it is false.
        if (!(f >= low && f <= high)) return reject(field, "a number from " + number(low) + " to " + number(high));
        out = f;
    }

    void flag(const char* field, bool& out) {
        const json* v = find(field);
        if (!v) return;
        if (!v->is_boolean()) return reject(field, "true or false");
        out = v->get<bool>();
    }

    template <std::size_t N>
    void choice(const char* field, std::string& out, const std::array<std::string_view, N>& allowed) {
        const json* v = find(field);
        if (!v) return;
        // The type is tested first because get_ref throws on a value that is not a string.
        if (!v->is_string() ||
            std::find(allowed.begin(), allowed.end(), v->get_ref<const std::string&>()) == allowed.end()) {
            std::string names;
            for (std::string_view a : allowed) names += (names.empty() ? "\"" : ", \"") + std::string(a) + "\"";
            return reject(field, "one of " + names);
        }
        out = v->get<std::string>();
    }

    void window(const char* field, int& width, int& height) {
        const json* v = find(field);
        if (!v) return;
        // Takes whole numbers only, so 800.0 is refused. The limits are checked as long long,
        // before the value is narrowed to int below, so an oversized number cannot wrap into a
        // valid side.
        const auto side = [](const json& s, int low) {
            return s.is_number_integer() && s.get<long long>() >= low &&
                   s.get<long long>() <= Settings::k_max_window_side;
        };
        if (!v->is_array() || v->size() != 2 || !side((*v)[0], Settings::k_min_window_width) ||
            !side((*v)[1], Settings::k_min_window_height))
            return reject(field, "[width, height] in whole pixels, at least " +
                                     std::to_string(Settings::k_min_window_width) + " by " +
                                     std::to_string(Settings::k_min_window_height));
        width = (*v)[0].get<int>();
        height = (*v)[1].get<int>();
    }

    // An object of action names to lists of names; each bad action keeps its default list.
    void bound(const char* field, std::array<std::vector<std::string>, k_input_action_count>& out) {
        const json* v = find(field);
        if (!v) return;
        if (!v->is_object()) return reject(field, "an object of actions");
        std::array<bool, k_input_action_count> read{};
        // Copied before the file's lists overwrite them, since the swap below needs the original
        // defaults of an action that was rebound.
        const auto defaults = out;
        for (const auto& [action, names] : v->items()) {
            const std::string where = std::string(field) + "." + action;
            const auto a = action_named(action);
            if (!a) {
                reject(where, "an action: left, right, up, down, jump, pause, strike, sword, switch, medic or revive");
                continue;
            }
            if (!names.is_array() || names.empty() || names.size() > k_max_bound_per_action ||
                !std::all_of(names.begin(), names.end(), [](const json& n) {
                    return n.is_string() && !n.get_ref<const std::string&>().empty() &&
                           n.get_ref<const std::string&>().size() <= k_max_bound_name;
                })) {
                reject(where, "a list of one to " + std::to_string(k_max_bound_per_action) + " names");
                continue;
            }
            out[static_cast<std::size_t>(*a)] = names.get<std::vector<std::string>>();
            read[static_cast<std::size_t>(*a)] = true;
        }
        // A file from before an action existed may have given its default key
        // to another action: the player's choice stands. An action that loses
        // every default that way takes a free one of the taker's defaults, the
        // swap the settings screen makes, so no action is left without a control.
        const auto holds = [](const std::vector<std::string>& list, const std::string& name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        // Only actions whose list came from the file count as takers; two actions that share a
        // default are left alone.
        const auto taker_of = [&](const std::string& name) -> std::optional<std::size_t> {
            for (std::size_t j = 0; j < out.size(); ++j)
                if (read[j] && holds(out[j], name)) return j;
            return std::nullopt;
        };
        const auto held_by_any = [&](const std::string& name) {
            return std::any_of(out.begin(), out.end(), [&](const auto& list) { return holds(list, name); });
        };
        // Say an action missing from the file has the default X, and the file gives X to jump,
        // whose defaults are Space and Z. X is removed from the missing action, which then takes
        // Space, or Z if some action already holds Space. If it had a second default that nobody
        // took, it would keep that one and take nothing.
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (read[i]) continue;
            const std::vector<std::string> own_defaults = out[i];
            std::erase_if(out[i], [&](const std::string& name) { return taker_of(name).has_value(); });
            for (const std::string& taken : own_defaults) {
                // Getting past this line means the list is still empty, so every default was taken
                // and taker_of() below does return an action. One replacement is enough.
                if (!out[i].empty()) break;
                for (const std::string& name : defaults[*taker_of(taken)])
                    if (!held_by_any(name)) {
                        out[i].push_back(name);
                        break;
                    }
            }
        }
    }

private:
    // The pointer leads into the document and is null when the field is missing.
    const json* find(const char* field) const {
        const auto it = m_doc.find(field);
        return it == m_doc.end() ? nullptr : &*it;
    }

    void reject(const std::string& field, const std::string& wanted) {
        ++m_bad;
        m_log.warning("Settings file " + std::string(m_file) + ": \"" + field + "\" is not " + wanted +
                      "; its default is used");
    }

    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    static std::string number(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    const json& m_doc;
    std::string_view m_file;
    Log& m_log;
    int m_bad = 0;
};

// Two decimals are all a slider step needs, and keep the file readable.
double rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

json bound_json(const std::array<std::vector<std::string>, k_input_action_count>& lists) {
    json j = json::object();
    for (std::size_t i = 0; i < lists.size(); ++i) j[std::string(action_name(static_cast<InputAction>(i)))] = lists[i];
    return j;
}

// write() may take only part of the text, so the loop goes on from where it stopped. A signal is
// no failure, but a result of 0 is, or the loop might not end.
bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is durable once the folder that holds the name is synced.
void sync_folder(const fs::path& folder) {
    // A bare file name has an empty parent path, which means the current folder. Failure is
    // ignored, since the rename has already taken place.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// Replaces NaN and infinities before clamping, because std::clamp returns NaN unchanged. A volume
// then becomes 0 and a touch value 1, so an infinite volume ends up silent, not at full. An
// unknown frame cap becomes the first in the list.
Settings Settings::clamped() const {
    Settings s = *this;
    s.music_volume = std::clamp(std::isfinite(music_volume) ? music_volume : 0.0f, 0.0f, 1.0f);
    s.sound_volume = std::clamp(std::isfinite(sound_volume) ? sound_volume : 0.0f, 0.0f, 1.0f);
    s.touch_size = std::clamp(std::isfinite(touch_size) ? touch_size : 1.0f, k_min_touch_size, k_max_touch_size);
    s.touch_opacity = std::clamp(std::isfinite(touch_opacity) ? touch_opacity : 1.0f, k_min_touch_opacity, 1.0f);
    s.window_width = std::clamp(window_width, k_min_window_width, k_max_window_side);
    s.window_height = std::clamp(window_height, k_min_window_height, k_max_window_side);
    if (std::find(k_frame_caps.begin(), k_frame_caps.end(), frame_cap) == k_frame_caps.end())
        s.frame_cap = std::string(k_frame_caps.front());
    return s;
}

// Gives -1 for "off", the number for text that starts with digits, such as 60 for "60", and 0 for
// other text, because from_chars leaves rate alone when it finds no number.
int Settings::frame_cap_rate() const {
    if (frame_cap == "off") return -1;
    int rate = 0;
    std::from_chars(frame_cap.data(), frame_cap.data() + frame_cap.size(), rate);
    return rate;
}

int parse_settings(std::string_view text, std::string_view file_name, Log& log, Settings& out) {
    // The last argument turns exceptions off: broken text comes back as a discarded value, which
    // the next line tests.
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log.warning("Settings file " + std::string(file_name) + " is not a JSON object; the defaults are used");
        return 1;
    }
    Reader r(document, file_name, log);
    r.fraction("music_volume", out.music_volume, 0.0f, 1.0f);
    r.fraction("sound_volume", out.sound_volume, 0.0f, 1.0f);
    r.flag("fullscreen", out.fullscreen);
    r.flag("vsync", out.vsync);
    r.flag("frame_counter", out.frame_counter);
    r.choice("frame_cap", out.frame_cap, Settings::k_frame_caps);
    r.flag("key_hints", out.key_hints);
    r.flag("shadows", out.shadows);
    r.fraction("touch_size", out.touch_size, Settings::k_min_touch_size, Settings::k_max_touch_size);
    r.fraction("touch_opacity", out.touch_opacity, Settings::k_min_touch_opacity, 1.0f);
    r.window("window", out.window_width, out.window_height);
    r.bound("keys", out.bindings.keys);
    r.bound("pad_buttons", out.bindings.pad_buttons);
    return r.bad();
}

// The names must match those in parse_settings(). A misspelt one would be lost without a warning,
// as a missing field is not counted as bad.
std::string settings_text(const Settings& s) {
    const json j = {
        {"music_volume", rounded(s.music_volume)},
        {"sound_volume", rounded(s.sound_volume)},
        {"fullscreen", s.fullscreen},
        {"vsync", s.vsync},
        {"frame_counter", s.frame_counter},
        {"frame_cap", s.frame_cap},
        {"key_hints", s.key_hints},
        {"shadows", s.shadows},
        {"touch_size", rounded(s.touch_size)},
        {"touch_opacity", rounded(s.touch_opacity)},
        {"window", {s.window_width, s.window_height}},
        {"keys", bound_json(s.bindings.keys)},
        {"pad_buttons", bound_json(s.bindings.pad_buttons)},
    };
    return j.dump(2) + "\n";
}

Settings load_settings_file(const fs::path& file, Log& log) {
    Settings settings;
    std::error_code ec;
    if (!fs::exists(file, ec)) return settings;
    int bad = 0;
    const auto size = fs::file_size(file, ec);
    // A file that cannot be read returns early, here and below, without being set aside or
    // overwritten: its content may be fine.
    if (ec) {
        log.warning("Settings file " + file.string() + " could not be read (" + ec.message() +
                    "); the defaults are used");
        return settings;
    }
    // Checked before the buffer is allocated. Too large a file counts as bad, so it is set aside
    // and replaced by one with the defaults.
    if (size > k_max_settings_file_size) {
        log.warning("Settings file " + file.string() + " is larger than " +
                    std::to_string(k_max_settings_file_size / 1024) + " KB and was not read; the defaults are used");
        bad = 1;
    } else {
        std::ifstream in(file, std::ios::binary);
        std::string text(static_cast<std::size_t>(size), '\0');
        // Fails if the file has become shorter since its size was taken. An empty file passes, but
        // its text is not JSON, so it counts as bad.
        if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
            log.warning("Settings file " + file.string() + " could not be read; the defaults are used");
            return settings;
        }
        bad = parse_settings(text, file.string(), log, settings);
    }
    if (bad == 0) return settings;
    std::string why;
    const fs::path aside = move_database_aside(file, why);
    // Without a copy set aside, saving would destroy the only text the player has, so nothing is
    // written.
    if (aside.empty()) {
        log.warning("Settings file " + file.string() + " could not be set aside (" + why + "); it is left as it is");
        return settings;
    }
    log.message("Settings file " + file.string() + " kept as " + aside.string());
    // Holds the good fields from the old file and defaults for the bad ones, so the next start
    // does not meet the same errors again.
    save_settings_file(file, settings, log);
    return settings;
}

bool save_settings_file(const fs::path& file, const Settings& settings, Log& log) {
    const std::string text = settings_text(settings);
    // Kept in the same folder because a rename replaces a file in one step only within one file
    // system.
    const fs::path temp = fs::path(file).concat(".tmp");
    std::string failure;
    const auto fail = [&](const std::string& what) {
        // The first failure is kept, as a later one from close() would hide the cause.
        if (failure.empty()) failure = what + ": " + std::strerror(errno);
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("cannot create " + temp.string());
    } else {
        // Synced before the rename; otherwise a power cut could leave the new name on a file whose
        // text had not reached the disk.
        if (!write_all(fd, text) || ::fsync(fd) != 0) fail("cannot write " + temp.string());
        if (::close(fd) != 0) fail("cannot write " + temp.string());
    }
    if (failure.empty() && ::rename(temp.c_str(), file.c_str()) != 0) fail("cannot rename it over " + file.string());
    if (!failure.empty()) {
        log.warning("Settings not saved: " + failure);
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(file.parent_path());
    return true;
}

} // namespace engine
