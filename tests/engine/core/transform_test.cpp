#include "engine/core/transform.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Transform, AxesDirectionsAndParents) {
    test::Harness h;
    h.load_text(R"({"objects":[{"name":"p","position":[1,0,0],"rotation":[0,90,0],"scale":2,
                                "children":[{"name":"c","position":[0,0,1]}]}]})");
    engine::Transform& p = h.object("p").transform();
    engine::Transform& c = h.object("p/c").transform();
    EXPECT_TRUE(engine::nearly_equal(p.forward(), {1, 0, 0}));
    EXPECT_TRUE(engine::nearly_equal(p.right(), {0, 0, -1}));
    // Child one local unit ahead of a parent scaled by 2.
    EXPECT_TRUE(engine::nearly_equal(c.position(), {3, 0, 0}));
    EXPECT_TRUE(engine::nearly_equal(p.inverse_transform_direction({1, 0, 0}), {0, 0, 1}));
    c.set_position({1, 0, 0});
    EXPECT_TRUE(engine::nearly_equal(c.local_position(), {0, 0, 0}));
    p.look_at({1, 0, 5});
    EXPECT_TRUE(engine::nearly_equal(p.forward(), {0, 0, 1}));
    p.rotate_local({0, 90, 0});
    EXPECT_TRUE(engine::nearly_equal(p.forward(), {1, 0, 0}));
}

} // namespace
