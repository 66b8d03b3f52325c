#include "engine/core/engine.hpp"

#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

class StepCounter final : public engine::Script {
public:
    static inline int steps = 0;
    void fixed_update() override { ++steps; }
};

// After a stall the fixed steps catch up a few at a time and then drop the
// rest: physics must not run fast for seconds once the frames are quick again.
TEST(FrameLoop, ASlowSpellDoesNotSpeedUpTheStepsThatFollow) {
    test::Harness h;
    h.engine().registry().add<StepCounter>("StepCounter");
    h.load_text(R"({"objects":[{"name":"counter","components":[{"type":"StepCounter"}]}]})");
    for (int i = 0; i < 100; ++i) h.engine().frame(0.1f);
    StepCounter::steps = 0;
    for (int i = 0; i < 60; ++i) h.engine().frame(1.0f / 60.0f);
    // One second is 50 steps; the clamp may leave one step of slack behind.
    EXPECT_GE(StepCounter::steps, 50);
    EXPECT_LE(StepCounter::steps, 51);
}

} // namespace
