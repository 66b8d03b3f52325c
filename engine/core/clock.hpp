#pragma once

#include <chrono>
#include <ctime>
#include <string>

#include <langinfo.h>
#include <locale.h>

namespace engine {

// The device's wall clock. Everything that reads the date goes through one, so
// a test can set the time, the time zone and the way dates are written.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // How far local time runs ahead of UTC at `when`.
    virtual std::chrono::minutes utc_offset(std::chrono::system_clock::time_point when) const = 0;
    // The device's general date-and-time pattern, in strftime's terms.
    virtual std::string general_pattern() const = 0;
};

// The system's clock, time zone and language settings.
class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }

    std::chrono::minutes utc_offset(std::chrono::system_clock::time_point when) const override {
        const std::time_t t = std::chrono::system_clock::to_time_t(when);
        std::tm local{};
        localtime_r(&t, &local);
        return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
    }

    std::string general_pattern() const override {
        locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
        if (!user) return "%m/%d/%y %H:%M:%S";
        std::string pattern = std::string(nl_langinfo_l(D_FMT, user)) + " " + nl_langinfo_l(T_FMT, user);
        freelocale(user);
        return pattern;
    }
};

} // namespace engine
