/*
 * Lays out small canvases written as JSON and compares the places of their elements, in window
 * pixels with y growing upward, against values worked out by hand. The canvas helper wraps child
 * definitions in a scene with a 1280 x 720 reference size, layout_ui turns the scene into a
 * UiFrame for one window size, and box_of and expect_box read and compare the boxes. A frame shows
 * the scene as it was when laid out, so a test that changes something lays it out again before
 * looking.
 */
#include "engine/view/ui_layout.hpp"

#include "engine/core/scene.hpp"
#include "engine/view/layout.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

// One canvas with the given children definitions.
std::string canvas(const std::string& children, const std::string& canvas_fields = "") {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "reference_size": [1280, 720])" +
           canvas_fields + R"(}], "children": [)" + children + "]}]}";
}

// Bounds in window pixels; min is the lower left corner and max the upper right.
struct Box {
    Vec2 min, max;
};

// Maps two opposite corners of the element's unit square into the window and sorts them per axis,
// so min stays below max even if a turn swaps them. For an element with no place in the frame it
// records a failure and returns a zero box, which lets the test run on instead of reading through
// null.
Box box_of(const engine::UiFrame& f, const engine::Object& o) {
    const engine::UiElement* e = f.find(o);
    EXPECT_NE(e, nullptr) << o.path();
    if (!e) return {};
    const Vec2 a = f.point(*e, {0, 0}), b = f.point(*e, {1, 1});
    return {glm::min(a, b), glm::max(a, b)};
}

void expect_box(const Box& b, Vec2 min, Vec2 max) {
    EXPECT_NEAR(b.min.x, min.x, 0.01f);
    EXPECT_NEAR(b.min.y, min.y, 0.01f);
    EXPECT_NEAR(b.max.x, max.x, 0.01f);
    EXPECT_NEAR(b.max.y, max.y, 0.01f);
}

TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        Vec2 window;
        float match;
        float scale;
    };
    // At 2560 x 720 the width ratio is 2 and the height ratio 1: match 0 takes the width's 2,
    // match 1 the height's 1, and 0.5 gives 2^0.5, about 1.414, where a plain average would give
    // 1.5. An empty window has no usable ratio and must give 1.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f},           {{2560, 720}, 0.0f, 2.0f},
        {{2560, 720}, 1.0f, 1.0f}, {{2560, 720}, 0.5f, std::sqrt(2.0f)}, {{0, 0}, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::canvas_scale({1280, 720}, c.match, c.window), c.scale, 1e-4f)
            << c.window.x << "x" << c.window.y << " match " << c.match;
}

// A corner element and a stretched one keep their places at every window size.
TEST(UiLayout, AnchorsPivotOffsetAndSizeFollowTheWindow) {
    test::Harness g;
    g.load_text(canvas(R"(
        {"name": "Corner", "components": [{"type": "UiRect", "anchor_min": [1, 0], "anchor_max": [1, 0],
         "pivot": [1, 0], "position": [-20, 20], "size": [100, 50]}]},
        {"name": "Inset", "components": [{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1],
         "size": [-40, -40]}]},
        {"name": "Top", "components": [{"type": "UiRect", "anchor_min": [0.5, 1], "anchor_max": [0.5, 1],
         "position": [0, -100], "size": [200, 80]}]})"));
    // The reference size, an exact doubling, and a square whose ratios disagree: 800/1280 = 0.625
    // and 800/720 = 1.111 blend to a scale of about 0.833.
    for (const Vec2 window : {Vec2(1280, 720), Vec2(2560, 1440), Vec2(800, 800)}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        const float s = engine::canvas_scale({1280, 720}, 0.5f, window);
        const engine::UiFrame f = engine::layout_ui(g.scene(), window);
        // Anchor and pivot are both the lower right corner, so the right edge lies 20 units in
        // from the window's edge and the left edge 100 further. At 1280 x 720 that is x 1160 to
        // 1260 and y 20 to 70.
        expect_box(box_of(f, g.object("Canvas/Corner")), {window.x - 120 * s, 20 * s}, {window.x - 20 * s, 70 * s});
        // Between spread anchors the size is added to the anchored span, so -40 leaves a margin of
        // 20 units on each side.
        expect_box(box_of(f, g.object("Canvas/Inset")), {20 * s, 20 * s}, {window.x - 20 * s, window.y - 20 * s});
        // No pivot is given, and position places the centre: 100 units below the top edge, with
        // half of the height 80 to either side, hence 140 and 60.
        expect_box(box_of(f, g.object("Canvas/Top")), {window.x / 2 - 100 * s, window.y - 140 * s},
                   {window.x / 2 + 100 * s, window.y - 60 * s});
    }
}

TEST(UiLayout, ObjectsWithoutRectFillTheirParentAndHiddenOnesAreLeftOut) {
    test::Harness g;
    g.load_text(canvas(R"(
        {"name": "Panel", "components": [{"type": "UiRect", "size": [400, 200]}], "children": [
            {"name": "Group", "children": [
                {"name": "Leaf", "components": [{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [0, 0],
                 "pivot": [0, 0], "size": [10, 10]}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "UiRect"}]}]})"));
    const engine::UiFrame f = engine::layout_ui(g.scene(), {1280, 720});
    // Panel is centred, so it starts at 640 - 200 = 440 and 360 - 100 = 260. Group has no UiRect
    // and takes over exactly that box, which then anchors Leaf at its lower left corner.
    expect_box(box_of(f, g.object("Canvas/Panel/Group")), {440, 260}, {840, 460});
    expect_box(box_of(f, g.object("Canvas/Panel/Group/Leaf")), {440, 260}, {450, 270});
    EXPECT_EQ(f.find(g.object("Canvas/Panel/Hidden")), nullptr);
}

// A turn about z and a scale act about the pivot and carry over to children.
TEST(UiLayout, TransformTurnsAndScalesAboutThePivot) {
    test::Harness g;
    g.load_text(canvas(R"(
        {"name": "Bar", "rotation": [0, 0, 90], "scale": [2, 1, 1],
         "components": [{"type": "UiRect", "size": [100, 20]}], "children": [
            {"name": "Tip", "components": [{"type": "UiRect", "anchor_min": [1, 0.5], "anchor_max": [1, 0.5],
             "size": [0, 0]}]}]})"));
    const engine::UiFrame f = engine::layout_ui(g.scene(), {1280, 720});
    const engine::UiElement& bar = *f.find(g.object("Canvas/Bar"));
    // 200 long after scaling, standing upright about the screen centre.
    EXPECT_TRUE(f.contains(bar, {640, 360 + 95}));
    // An unturned bar would reach x = 740 and hold this point; upright it is only 20 wide.
    EXPECT_FALSE(f.contains(bar, {640 + 95, 360}));
    // Tip sits at the middle of Bar's right edge, 50 from the pivot. The scale makes that 100 and
    // the quarter turn points it up, so it lands at 360 + 100 = 460.
    const Vec2 tip = f.point(*f.find(g.object("Canvas/Bar/Tip")), {0.5f, 0.5f});
    EXPECT_NEAR(tip.x, 640.0f, 0.01f);
    EXPECT_NEAR(tip.y, 460.0f, 0.01f);
}

// Grid hangs from the top edge of View and takes its width of 230. Its own height of 10 is far too
// small for the cells, so the height seen in a frame has to come from the GridLayout.
constexpr const char* k_calendar = R"(
    {"name": "View", "components": [{"type": "UiRect", "size": [230, 100]},
        {"type": "ScrollView", "content": "Canvas/View/Grid"}], "children": [
        {"name": "Grid", "components": [{"type": "UiRect", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
            "size": [0, 10]},
            {"type": "GridLayout", "cell_size": [100, 50], "spacing": [10, 10], "padding": [5, 5]}], "children": [
            {"name": "D1", "components": [{"type": "UiRect"}]}, {"name": "D2", "components": [{"type": "UiRect"}]},
            {"name": "D3", "components": [{"type": "UiRect"}]}, {"name": "D4", "components": [{"type": "UiRect"}]},
            {"name": "D5", "components": [{"type": "UiRect"}]}]}]})";

// Two columns fit in 230 pixels: five days make three rows, and the grid
// grows down from its top edge to hold them.
TEST(UiLayout, GridPlacesCellsRowByRowAndFitsItsHeight) {
    test::Harness g;
    g.load_text(canvas(k_calendar));
    const engine::UiFrame f = engine::layout_ui(g.scene(), {1280, 720});
    const Box view = box_of(f, g.object("Canvas/View"));
    const Box grid = box_of(f, g.object("Canvas/View/Grid"));
    EXPECT_NEAR(grid.max.y, view.max.y, 0.01f);
    EXPECT_NEAR(grid.max.y - grid.min.y, 5 + 3 * 50 + 2 * 10 + 5, 0.01f);
    expect_box(box_of(f, g.object("Canvas/View/Grid/D1")), {view.min.x + 5, view.max.y - 55},
               {view.min.x + 105, view.max.y - 5});
    // The fourth cell is in the second column and second row: 5 + 100 + 10 = 115 from the left and
    // 5 + 50 + 10 = 65 from the top.
    expect_box(box_of(f, g.object("Canvas/View/Grid/D4")), {view.min.x + 115, view.max.y - 115},
               {view.min.x + 215, view.max.y - 65});
    expect_box(box_of(f, g.object("Canvas/View/Grid/D5")), {view.min.x + 5, view.max.y - 175},
               {view.min.x + 105, view.max.y - 125});
}

TEST(UiLayout, ScrollPositionMovesTheContentAndTheViewClipsIt) {
    test::Harness g;
    g.load_text(canvas(k_calendar));
    auto& scroll = *g.object("Canvas/View").get<engine::ScrollView>();
    const float content = 5 + 3 * 50 + 2 * 10 + 5;

    engine::UiFrame f = engine::layout_ui(g.scene(), {1280, 720});
    const Box view = box_of(f, g.object("Canvas/View"));
    // The content is 180 high in a view of 100, which leaves 80 to scroll.
    EXPECT_NEAR(f.find(g.object("Canvas/View"))->overflow.y, content - 100, 0.01f);
    const engine::UiElement* d5 = f.find(g.object("Canvas/View/Grid/D5"));
    // The point is D5's own centre, so only the clipping can make contains say no: D5 lies 125 to
    // 175 below the view's top, and the view ends at 100.
    EXPECT_FALSE(f.contains(*d5, f.point(*d5, {0.5f, 0.5f}))) << "below the view, so clipped";

    // 1 is the far end: the content moves up by the whole overflow of 80, its bottom meets the
    // view's bottom, and D5 now lies 45 to 95 below the top.
    scroll.vertical_position = 1.0f;
    f = engine::layout_ui(g.scene(), {1280, 720});
    EXPECT_NEAR(box_of(f, g.object("Canvas/View/Grid")).min.y, view.min.y, 0.01f);
    // Looked up again because f now holds a new layout, and the old pointer came from the one it
    // replaced.
    d5 = f.find(g.object("Canvas/View/Grid/D5"));
    EXPECT_TRUE(f.contains(*d5, f.point(*d5, {0.5f, 0.5f})));

    scroll.vertical_position = 7.0f; // out of range reads as the end
    f = engine::layout_ui(g.scene(), {1280, 720});
    EXPECT_NEAR(box_of(f, g.object("Canvas/View/Grid")).min.y, view.min.y, 0.01f);
}

TEST(UiLayout, CanvasesDrawInSortOrderThenSceneOrder) {
    test::Harness g;
    g.load_text(R"({"objects": [
        {"name": "Front", "components": [{"type": "Canvas", "sort_order": 5}]},
        {"name": "Back", "components": [{"type": "Canvas", "sort_order": -1}]},
        {"name": "Middle", "components": [{"type": "Canvas"}]}]})");
    // Each canvas without children gives one element, and elements runs from back to front. Middle
    // sets no sort_order and must fall between -1 and 5.
    const engine::UiFrame f = engine::layout_ui(g.scene(), {640, 480});
    ASSERT_EQ(f.elements.size(), 3u);
    EXPECT_EQ(f.elements[0].object->name(), "Back");
    EXPECT_EQ(f.elements[1].object->name(), "Middle");
    EXPECT_EQ(f.elements[2].object->name(), "Front");
}

} // namespace
