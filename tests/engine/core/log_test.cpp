#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A message said every frame of a long run must not grow the log without end,
// and what a test reads (the latest entries, their counts) must stay exact.
TEST(Log, KeepsTheMostRecentEntriesOnly) {
    engine::Log log;
    const std::size_t said = engine::Log::k_max_entries + 5;
    for (std::size_t i = 0; i < said; ++i) log.warning("tick " + std::to_string(i));
    ASSERT_EQ(log.entries().size(), engine::Log::k_max_entries);
    EXPECT_EQ(log.entries().front().text, "tick 5");
    EXPECT_EQ(log.entries().back().text, "tick " + std::to_string(said - 1));
    EXPECT_EQ(log.count("tick "), static_cast<int>(engine::Log::k_max_entries));
    log.message("after");
    EXPECT_EQ(log.entries().back().text, "after");
    EXPECT_EQ(log.entries().size(), engine::Log::k_max_entries);
}

} // namespace
