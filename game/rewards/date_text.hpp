#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace engine {
class Clock;
}

namespace game {

// Times in the saved texts carry seven fractional digits of the second.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using Instant = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// An instant and the local time zone's offset from UTC then.
struct LocalTime {
    Instant instant;
    std::chrono::minutes offset{0};

    Instant wall() const { return instant + offset; }
};

LocalTime local_now(const engine::Clock& clock);

// Midnight of 1 January of year 1, what an unreadable date counts as.
Instant earliest_date();

// The round-trip form: "2026-12-23T10:00:00.0000000+07:00", local time with
// its offset; the same text whatever the device's language.
std::string round_trip_text(const LocalTime& time);
// The instant such a text names ("Z" stands for +00:00); none when it is not one.
std::optional<Instant> parse_round_trip(std::string_view text);

// The local date and time in the device's general pattern (strftime's terms).
std::string general_text(const LocalTime& time, const std::string& pattern);
// The local wall time such a text names; none when it does not fit the pattern.
std::optional<Instant> parse_general(const std::string& text, const std::string& pattern);

} // namespace game
