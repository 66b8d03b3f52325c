/*
 * Converts between times and two kinds of text: a fixed round-trip form read character by
 * character, and a device-pattern form that goes through strftime and strptime. Both writers split
 * the wall time with fields_of(), and both parsers rebuild it with wall_of(), which refuses
 * impossible dates. parse_round_trip() then takes the offset off and returns a UTC instant, while
 * parse_general() has no offset to take off and returns wall time, so the two results must not be
 * compared with each other.
 */
#include "game/rewards/date_text.hpp"

#include "engine/core/clock.hpp"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace game {

namespace {

using std::chrono::days;
using std::chrono::floor;

// The calendar fields of a wall time.
std::tm fields_of(Instant wall) {
    // floor goes to the earlier day even before 1970, so the time of day left over is never
    // negative.
    const auto day = floor<days>(wall);
    const std::chrono::year_month_day date{std::chrono::sys_days(day)};
    const std::chrono::hh_mm_ss<Ticks> clock{wall - day};
    std::tm t{};
    // std::tm counts years from 1900 and months from 0: December 2026 becomes 126 and 11.
    t.tm_year = static_cast<int>(date.year()) - 1900;
    t.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    t.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    t.tm_hour = static_cast<int>(clock.hours().count());
    t.tm_min = static_cast<int>(clock.minutes().count());
    t.tm_sec = static_cast<int>(clock.seconds().count());
    t.tm_wday = static_cast<int>(std::chrono::weekday(std::chrono::sys_days(day)).c_encoding());
    return t;
}

std::optional<Instant> wall_of(int year, int month, int day, int hour, int minute, int second) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows the month lengths and leap years, so 29 February 2026 is refused and 29 February
    // 2028 passes.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return Instant(std::chrono::sys_days(date)) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

// Reads exactly `count` digits at `at`.
bool digits(std::string_view text, std::size_t& at, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i, ++at) {
        // The cast is needed because std::isdigit is undefined for negative char values.
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
        out = out * 10 + (text[at] - '0');
    }
    return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

} // namespace

LocalTime local_now(const engine::Clock& clock) {
    const auto now = clock.now();
    // The offset is asked for the same reading of the clock, so a daylight saving change cannot
    // fall between the two.
    return {floor<Ticks>(now), clock.utc_offset(now)};
}

Instant earliest_date() { return Instant(std::chrono::sys_days(std::chrono::year(1) / std::chrono::January / 1)); }

std::string round_trip_text(const LocalTime& time) {
    const Instant wall = time.wall();
    const std::tm t = fields_of(wall);
    // The remainder is in ticks from 0 to 9,999,999, which fills the seven digits: half a second
    // prints as 5000000.
    const long long fraction = (wall - floor<std::chrono::seconds>(wall)).count();
    const long long offset = time.offset.count();
    // The sign is printed apart from the digits: an offset of -150 minutes gives magnitude 150 and
    // the text "-02:30".
    const long long magnitude = offset < 0 ? -offset : offset;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02lld:%02lld", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, fraction, offset < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    return text;
}

std::optional<Instant> parse_round_trip(std::string_view text) {
    std::size_t at = 0;
    int year, month, day, hour, minute, second;
    if (!digits(text, at, 4, year) || !expect(text, at, '-') || !digits(text, at, 2, month) || !expect(text, at, '-') ||
        !digits(text, at, 2, day) || !expect(text, at, 'T') || !digits(text, at, 2, hour) || !expect(text, at, ':') ||
        !digits(text, at, 2, minute) || !expect(text, at, ':') || !digits(text, at, 2, second))
        return std::nullopt;
    auto wall = wall_of(year, month, day, hour, minute, second);
    if (!wall) return std::nullopt;
    // The fraction may be absent, but when present it needs exactly seven digits, so that its
    // number is the tick count; ".5" is refused.
    if (at < text.size() && text[at] == '.') {
        ++at;
        int fraction = 0;
        if (!digits(text, at, 7, fraction)) return std::nullopt;
        *wall += Ticks(fraction);
    }
    if (at < text.size() && text[at] == 'Z' && at + 1 == text.size()) return wall;
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const bool behind = text[at++] == '-';
    int hours, minutes;
    if (!digits(text, at, 2, hours) || !expect(text, at, ':') || !digits(text, at, 2, minutes) || at != text.size() ||
        hours > 14 || minutes > 59)
        return std::nullopt;
    const auto offset = std::chrono::hours(hours) + std::chrono::minutes(minutes);
    // Wall time runs ahead of UTC for a plus offset: 10:00+07:00 is 03:00 UTC, and 10:00-05:00 is
    // 15:00 UTC.
    return behind ? *wall + offset : *wall - offset;
}

std::string general_text(const LocalTime& time, const std::string& pattern) {
    const std::tm t = fields_of(time.wall());
    char text[128];
    const std::size_t length = std::strftime(text, sizeof text, pattern.c_str(), &t);
    // strftime returns 0 when the result does not fit and leaves the buffer unspecified, so the
    // length decides what is copied and the result is then empty.
    return std::string(text, length);
}

std::optional<Instant> parse_general(const std::string& text, const std::string& pattern) {
    // Fields the pattern does not set stay 0: a pattern without seconds reads as second 0, while
    // one without a day leaves day 0, which wall_of() refuses.
    std::tm t{};
    const char* end = strptime(text.c_str(), pattern.c_str(), &t);
    if (!end) return std::nullopt;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') return std::nullopt;
    return wall_of(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

} // namespace game
