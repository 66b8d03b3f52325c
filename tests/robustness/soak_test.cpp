#include "tests/support/harness.hpp"
#include "tests/support/simulated_play.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    int minute;
    long scene_loads;
    long clicks;
    long hits;
    long warnings;
    double objects;
    double heap_kib;
};

// Least-squares slope of `value` per minute.
template <class Value>
double slope(const std::vector<Sample>& samples, Value value) {
    double mx = 0, my = 0;
    for (const Sample& s : samples) {
        mx += s.minute;
        my += value(s);
    }
    mx /= static_cast<double>(samples.size());
    my /= static_cast<double>(samples.size());
    double num = 0, den = 0;
    for (const Sample& s : samples) {
        num += (s.minute - mx) * (value(s) - my);
        den += (s.minute - mx) * (s.minute - mx);
    }
    return num / den;
}

int soak_minutes() {
    if (const char* set = std::getenv("BEARBLADE_SOAK_MINUTES")) return std::atoi(set);
#if defined(BEARBLADE_SANITIZED)
    return 5;
#else
    return 0;
#endif
}

// Simulated play over every level and screen; each simulated minute the
// player is taken back to the menu, where the sample is taken, so the
// minutes compare like with like. The first minute fills the caches and is
// left out of the slopes. The log keeps a bounded ring of its own; it is
// emptied at each sample, after its errors are counted, so the heap shows
// what the game itself holds.
TEST(Soak, ObjectsAndMemoryStayFlatOverSimulatedPlay) {
    const int minutes = soak_minutes();
    if (minutes == 0) GTEST_SKIP() << "the soak runs in the sanitizer suite, or with BEARBLADE_SOAK_MINUTES=N";
    ASSERT_GE(minutes, 3) << "a slope needs at least two minutes after the first";
    test::Harness h({.store_on_disk = true});
    h.load("MENU");
    test::SimulatedPlayer player(h.engine(), 20261223);
    std::vector<Sample> samples;
    for (int minute = 1; minute <= minutes; ++minute) {
        while (player.frames() < minute * 3600L) player.frame();
        ASSERT_TRUE(h.engine().load_scene_now("MENU"));
        h.frames(3);
        long warnings = 0;
        for (const engine::LogEntry& e : h.log().entries()) {
            EXPECT_NE(e.level, engine::LogLevel::Error) << "minute " << minute << ": " << e.text;
            warnings += e.level == engine::LogLevel::Warning;
        }
        h.log().clear();
        samples.push_back({minute, player.scene_loads(), player.clicks(), player.hits(), warnings,
                           static_cast<double>(test::object_count(h.engine())),
                           static_cast<double>(test::heap_in_use()) / 1024.0});
    }
    std::printf("minute  scenes  clicks  hits  warnings  objects  heap KiB\n");
    for (const Sample& s : samples)
        std::printf("%6d  %6ld  %6ld  %4ld  %8ld  %7.0f  %8.0f\n", s.minute, s.scene_loads, s.clicks, s.hits,
                    s.warnings, s.objects, s.heap_kib);
    const std::vector<Sample> settled(samples.begin() + 1, samples.end());
    const double heap_slope = slope(settled, [](const Sample& s) { return s.heap_kib; });
    const double object_slope = slope(settled, [](const Sample& s) { return s.objects; });
    std::printf("slope per minute: %.2f objects, %.1f KiB of heap\n", object_slope, heap_slope);
    EXPECT_LT(std::abs(object_slope), 0.5);
    EXPECT_LT(heap_slope, std::max(64.0, settled.back().heap_kib / 100.0));
    EXPECT_GT(samples.back().scene_loads, 0);
    EXPECT_GT(samples.back().clicks, 0);
}

} // namespace
