#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <time.h>
#include <vector>

namespace bench {

// Wall time of each iteration, for the tail a mean hides: one stall in a
// thousand frames is a dropped frame a player sees. The thread's own CPU time
// of the slowest iteration is reported beside it: a wall max far above its
// CPU time is a stall of the machine (another process, the host), not ours.
class Timings {
public:
    using Clock = std::chrono::steady_clock;
    enum class Unit { Microseconds, Milliseconds };

    explicit Timings(Unit unit = Unit::Microseconds) : m_unit(unit) {}

    // The CPU clock is a system call: read before the wall clock starts, so
    // its cost is not counted as the frame's.
    void start() {
        m_cpu_start = thread_cpu_us();
        m_start = Clock::now();
    }
    // Both clocks are read before the sample is stored: the vector's own
    // growth must not show as a slow frame. Returns the wall time in seconds,
    // for a benchmark that sets its own iteration time.
    double stop() {
        const auto wall = Clock::now() - m_start;
        m_cpu_max = std::max(m_cpu_max, thread_cpu_us() - m_cpu_start);
        const double us = std::chrono::duration<double, std::micro>(wall).count();
        m_us.push_back(us);
        return us / 1e6;
    }

    // Median, p99 and max, as counters beside the mean; p99.9 too once there
    // are enough samples for it to differ from the max. A benchmark that times
    // several parts names each (`load` gives load_p50_ms ...).
    void report(benchmark::State& state, const std::string& part = "") {
        if (m_us.empty()) return;
        std::sort(m_us.begin(), m_us.end());
        const bool ms = m_unit == Unit::Milliseconds;
        const std::string prefix = part.empty() ? "" : part + "_";
        const std::string suffix = ms ? "_ms" : "_us";
        auto at = [&](double q) {
            return m_us[static_cast<std::size_t>(q * static_cast<double>(m_us.size() - 1))] / (ms ? 1000.0 : 1.0);
        };
        state.counters[prefix + "p50" + suffix] = at(0.5);
        state.counters[prefix + "p99" + suffix] = at(0.99);
        if (m_us.size() >= 1000) state.counters[prefix + "p99.9" + suffix] = at(0.999);
        state.counters[prefix + "max" + suffix] = at(1.0);
        state.counters[prefix + "max_cpu" + suffix] = m_cpu_max / (ms ? 1000.0 : 1.0);
    }

private:
    static double thread_cpu_us() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    }

    Unit m_unit;
    Clock::time_point m_start;
    double m_cpu_start = 0.0;
    double m_cpu_max = 0.0;
    std::vector<double> m_us;
};

} // namespace bench
