/*
 * Tests curves read from JSON key lists of [time, value, tangent], where a fourth number gives the
 * way out of a key its own tangent. Values at, between and beyond the keys are checked against
 * hand-worked cubics, and bad lists against the message they return. The last test reads the same
 * kind of lists as fields of a script in a loaded scene.
 */
#include "engine/anim/curve.hpp"

#include "engine/core/script.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Curve;

// parse reports failure through the text it returns, which is empty when the curve was read into
// c.
Curve parsed(const char* text) {
    Curve c;
    const std::string err = Curve::parse(nlohmann::json::parse(text), c);
    EXPECT_EQ(err, "") << text;
    return c;
}

TEST(Curve, FlatEndedEaseIsSmoothstep) {
    const Curve ease = parsed("[[0, 0, 0], [1, 1, 0]]");
    for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(ease.evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << "t = " << t;
    EXPECT_FLOAT_EQ(ease.evaluate(-0.5f), 0.0f) << "held before the first key";
    EXPECT_FLOAT_EQ(ease.evaluate(1.5f), 1.0f) << "held after the last key";
}

TEST(Curve, PassesThroughItsKeysAndFollowsEachSidesTangent) {
    // A rise to 2 at 0.5 with a sharp corner there, then a fall back to 0.
    const Curve c = parsed("[[0, 0, 4], [0.5, 2, 1, -3], [1, 0, 0]]");
    // The middle key has tangent 1 coming in and -3 going out, so the two spans meet there at
    // different slopes.
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 0.0f);
    // Hermite by hand at the middle of each span (span 0.5, s = 0.5):
    // 0.5 v0 + 0.125 h m0 + 0.5 v1 - 0.125 h m1.
    EXPECT_NEAR(c.evaluate(0.25f), 0.5f * 0 + 0.125f * 0.5f * 4 + 0.5f * 2 - 0.125f * 0.5f * 1, 1e-6f);
    // Here the value 2 gives 1 and the tangent -3 takes off 0.1875, which makes 0.8125.
    EXPECT_NEAR(c.evaluate(0.75f), 0.5f * 2 + 0.125f * 0.5f * -3 + 0.5f * 0 - 0.125f * 0.5f * 0, 1e-6f);
    // Slopes just either side of the corner follow the in and out tangents.
    const float e = 1e-3f;
    EXPECT_NEAR((c.evaluate(0.5f) - c.evaluate(0.5f - e)) / e, 1.0f, 0.02f);
    EXPECT_NEAR((c.evaluate(0.5f + e) - c.evaluate(0.5f)) / e, -3.0f, 0.02f);
}

TEST(Curve, BadDataIsRefusedWithTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[]", "expected a list of keys"},
        {R"({"keys": []})", "expected a list of keys"},
        {"[[0, 0]]", "key 0: expected [time, value, tangent]"},
        {R"([[0, 0, 0], [1, "a", 0]])", "key 1: expected"},
        {"[[0, 0, 0], [1, 1, 0], [1, 2, 0]]", "key 2: times must rise"},
    };
    for (const Case& c : cases) {
        // One key of value 5 makes a curve that reads 5 at time 0, so a failed parse that still
        // wrote to out would show below.
        Curve out = parsed("[[0, 5, 0]]");
        const std::string err = Curve::parse(nlohmann::json::parse(c.text), out);
        EXPECT_NE(err.find(c.message), std::string::npos) << c.text << ": " << err;
        EXPECT_FLOAT_EQ(out.evaluate(0.0f), 5.0f) << "a refused curve leaves the old one";
    }
}

// A script that shapes its motion with curves set in the scene.
class Shaper final : public engine::Script {
public:
    Curve rise;
    std::vector<Curve> choices;
};

TEST(Curve, ScriptsHoldCurvesAsSceneFields) {
    test::Harness h;
    h.engine().registry().add<Shaper>("Shaper").field("rise", &Shaper::rise).field("choices", &Shaper::choices);
    h.load_text(R"({"objects": [{"name": "Wheel", "components": [{"type": "Shaper",
        "rise": [[0, 0, 0], [1, 1, 0]], "choices": [[[0, 0, 1], [1, 1, 1]], [[0, 1, 0], [1, 0, 0]]]}]}]})");
    const auto& s = *h.object("Wheel").get<Shaper>();
    EXPECT_FLOAT_EQ(s.rise.evaluate(0.5f), 0.5f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625, the flat-ended ease again.
    EXPECT_FLOAT_EQ(s.rise.evaluate(0.25f), 0.15625f);
    ASSERT_EQ(s.choices.size(), 2u);
    // Tangents of 1 on a rise of 1 over a time of 1 make a straight line, so 0.3 gives 0.3.
    EXPECT_FLOAT_EQ(s.choices[0].evaluate(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(s.choices[1].evaluate(0.0f), 1.0f);

    const auto doc = nlohmann::json::parse(
        R"({"objects": [{"name": "Wheel", "components": [{"type": "Shaper", "rise": [[1, 0, 0], [0, 1, 0]]}]}]})");
    // The keys run from time 1 back to 0, and that one bad field refuses the whole scene.
    EXPECT_FALSE(h.engine().load_scene_document("BAD", doc));
    EXPECT_NE(h.log().entries().back().text.find("BAD.json: object \"Wheel\": Shaper.rise: key 1: times must rise"),
              std::string::npos)
        << h.log().entries().back().text;
}

} // namespace
