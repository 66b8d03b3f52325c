#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// Wall time of each iteration, for the tail a mean hides: one stall in a
// thousand frames is a dropped frame a player sees.
class Timings {
public:
    using Clock = std::chrono::steady_clock;
    enum class Unit { Microseconds, Milliseconds };

    explicit Timings(Unit unit = Unit::Microseconds) : m_unit(unit) {}

    void start() { m_start = Clock::now(); }
    void stop() { m_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - m_start).count()); }

    // Median, p99 and max, as counters beside the mean.
    void report(benchmark::State& state) {
        if (m_us.empty()) return;
        std::sort(m_us.begin(), m_us.end());
        const bool ms = m_unit == Unit::Milliseconds;
        const std::string suffix = ms ? "_ms" : "_us";
        auto at = [&](double q) {
            return m_us[static_cast<std::size_t>(q * static_cast<double>(m_us.size() - 1))] / (ms ? 1000.0 : 1.0);
        };
        state.counters["p50" + suffix] = at(0.5);
        state.counters["p99" + suffix] = at(0.99);
        state.counters["max" + suffix] = at(1.0);
    }

private:
    Unit m_unit;
    Clock::time_point m_start;
    std::vector<double> m_us;
};

} // namespace bench
