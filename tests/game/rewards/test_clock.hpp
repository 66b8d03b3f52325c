#pragma once

#include "engine/core/clock.hpp"

#include <chrono>
#include <string>

namespace test {

// A clock a test sets: the instant, the time zone and the date pattern.
class TestClock final : public engine::Clock {
public:
    std::chrono::system_clock::time_point time;
    std::chrono::minutes offset{0};
    std::string pattern = "%m/%d/%y %H:%M:%S";

    // Local wall time `hour`:00 on the given day, in the current time zone.
    void set_local(int year, unsigned month, unsigned day, int hour) {
        const std::chrono::sys_days date = std::chrono::year(year) / month / day;
        time = date + std::chrono::hours(hour) - offset;
    }
    void advance(std::chrono::system_clock::duration d) { time += d; }

    std::chrono::system_clock::time_point now() const override { return time; }
    std::chrono::minutes utc_offset(std::chrono::system_clock::time_point) const override { return offset; }
    std::string general_pattern() const override { return pattern; }
};

} // namespace test
