#pragma once

#include "engine/core/log.hpp"
#include "engine/settings/settings.hpp"

#include <string_view>

namespace fuzz {

// One input: the bytes as a settings file. Whatever they hold, what is read
// is in range, and writing it out reads back the same with nothing bad.
// Returns false when that does not hold.
inline bool read_settings_bytes(std::string_view bytes) {
    engine::Log log;
    engine::Settings read;
    engine::parse_settings(bytes, "FUZZ", log, read);
    if (!(read.clamped() == read)) return false;
    engine::Settings again;
    return engine::parse_settings(engine::settings_text(read), "FUZZ", log, again) == 0 &&
           engine::settings_text(again) == engine::settings_text(read);
}

} // namespace fuzz
