/*
 * Turns the scene's shown canvases into a flat list of placed elements for one frame. layout_ui
 * picks the outermost canvases, orders them, and hands each to Layout, which walks its objects
 * depth first and appends every parent before its children. That order is the drawing order, so
 * later elements lie on top. Boxes are worked out in the parent's unturned frame, already in
 * window pixels, and only then joined to the parent's matrix. Clips are stored once per scroll
 * view and referred to by index. The UiFrame queries at the end read the finished lists.
 */
#include "engine/view/ui_layout.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect.hpp"
#include "engine/view/layout.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Matrices here act on (x, y, 1) and are stored by column, so the offset goes in the third column.
glm::mat3 translation(Vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Each column is where a unit axis lands: scaled first, then turned. A quarter turn with scale (2,
// 1) sends (1, 0) to (0, 2).
glm::mat3 rotation_scale(float radians, Vec2 s) {
    const float c = std::cos(radians), n = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
    return m;
}

// The turn about z of a rotation, read from where it sends the x axis.
float z_turn(const Quat& q) {
    const Vec3 x = q * Vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

struct Box {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
};

// Walks one canvas at a time into a shared frame. The scale belongs to the canvas being walked, so
// canvas() sets it before visit() reaches anything that multiplies by it.
class Layout {
public:
    explicit Layout(UiFrame& frame) : m_frame(frame) {}

    void canvas(Object& root, const Canvas& c) {
        m_scale = canvas_scale(c.reference_size, c.match, m_frame.window_size);
        // The root element covers the whole window with an identity matrix; the canvas object's
        // own UiRect and transform are not read here.
        UiElement e;
        e.object = &root;
        e.size = m_frame.window_size;
        e.pixel_scale = m_scale;
        e.alpha = c.alpha;
        visit(e);
    }

private:
    // Adds `e` and lays out its children in its frame.
    void visit(UiElement e) {
        // Kept as an index because the recursive visits push into the same vector, which may move
        // its storage and leave a reference dangling.
        const std::size_t index = m_frame.elements.size();
        Object& o = *e.object;
        m_frame.elements.push_back(e);

        // A scroll view clips its descendants but not itself: its own element keeps the clip it
        // inherited.
        int clip = e.clip;
        const ScrollView* scroll = o.get<ScrollView>();
        if (scroll && scroll->enabled()) clip = push_clip(e);

        std::vector<Object*> kids;
        for (const auto& ch : o.children())
            if (ch->active_in_hierarchy()) kids.push_back(ch.get());

        std::vector<Box> boxes(kids.size());
        const GridLayout* grid = o.get<GridLayout>();
        for (std::size_t i = 0; i < kids.size(); ++i) boxes[i] = place(*kids[i], e.size);
        // An enabled grid replaces both the position and the size that place() gave each child.
        if (grid && grid->enabled()) arrange(*grid, e.size, kids, boxes);

        Vec2 overflow{0.0f};
        for (std::size_t i = 0; i < kids.size(); ++i) {
            // Only a direct child can match the content. Its box moves before its matrix is built,
            // so everything beneath it scrolls along.
            if (scroll && scroll->enabled() && kids[i] == scroll->content)
                overflow = apply_scroll(*scroll, e.size, boxes[i]);
            UiElement child = child_element(e, *kids[i], boxes[i]);
            child.clip = clip;
            visit(child);
        }
        m_frame.elements[index].overflow = overflow;
    }

    // A child's rectangle in its parent's frame from anchors, pivot, offset and size.
    Box place(const Object& o, Vec2 parent_size) const {
        const UiRect* r = o.get<UiRect>();
        if (!r) return {Vec2(0.0f), parent_size};
        // Anchors are fractions of the parent, and size is added to the span between them. With
        // scale 2, a parent 200 wide, anchors and pivot at 0.5, size 100 and position 10: both
        // anchors fall at 100, the width is 200, and min is 100 + 20 - 100 = 20. Anchors 0 and 1
        // with size -20 give a width of 160 instead, a margin of 20 on each side.
        const Vec2 a0 = parent_size * r->anchor_min;
        const Vec2 a1 = parent_size * r->anchor_max;
        Box b;
        b.size = glm::max(Vec2(0.0f), (a1 - a0) + r->size * m_scale);
        b.min = glm::mix(a0, a1, r->pivot) + r->position * m_scale - b.size * r->pivot;
        if (const GridLayout* g = o.get<GridLayout>(); g && g->enabled() && g->fit_height) {
            // The pivot placed the box using its old height, so the top edge is held and the grid
            // grows downward.
            const float top = b.min.y + b.size.y;
            b.size.y = grid_height(*g, o, b.size.x);
            b.min.y = top - b.size.y;
        }
        return b;
    }

    // A fixed count wins; otherwise as many cells as fit the width, and at least one, since
    // callers divide by the result. One spacing is added back because the last cell has none after
    // it: width 330, padding 10, cell 100 and spacing 10 at scale 1 give 330 / 110 = 3.
    int columns(const GridLayout& g, float width) const {
        if (g.columns > 0) return g.columns;
        const float step = (g.cell_size.x + g.spacing.x) * m_scale;
        if (step <= 0.0f) return 1;
        return std::max(1, static_cast<int>((width - g.padding.x * m_scale + g.spacing.x * m_scale) / step));
    }

    // Counts children by the same active test as visit(), so the height agrees with the rows
    // arrange() fills.
    float grid_height(const GridLayout& g, const Object& o, float width) const {
        int n = 0;
        for (const auto& ch : o.children()) n += ch->active_in_hierarchy() ? 1 : 0;
        const int cols = columns(g, width);
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        const int rows = (n + cols - 1) / cols;
        // With no rows, the spacing term below would count -1 gaps.
        if (rows == 0) return 2.0f * g.padding.y * m_scale;
        return (2.0f * g.padding.y + rows * g.cell_size.y + (rows - 1) * g.spacing.y) * m_scale;
    }

    void arrange(const GridLayout& g, Vec2 size, const std::vector<Object*>& kids, std::vector<Box>& boxes) const {
        const int cols = columns(g, size.x);
        const Vec2 cell = g.cell_size * m_scale;
        const Vec2 step = (g.cell_size + g.spacing) * m_scale;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            // Cells fill left to right, then down: in 3 columns, child 4 gets column 1 of row 1.
            const int col = static_cast<int>(i) % cols;
            const int row = static_cast<int>(i) / cols;
            // A centred grid centres each row, so a short last row sits in the middle.
            const int in_row = std::min(cols, static_cast<int>(kids.size()) - row * cols);
            const float row_width = static_cast<float>(in_row) * step.x - g.spacing.x * m_scale;
            const float start = g.centred ? (size.x - row_width) * 0.5f : g.padding.x * m_scale;
            const float left = start + col * step.x;
            // y points up, so rows step down from the top edge, and the box's min is one cell
            // height lower still.
            const float top = size.y - g.padding.y * m_scale - row * step.y;
            boxes[i] = {Vec2(left, top - cell.y), cell};
        }
    }

    // Moves the content so position 0 shows its start and 1 its end.
    Vec2 apply_scroll(const ScrollView& s, Vec2 view, Box& content) const {
        // A view 100 high over content 300 high overflows by 200. Position 0 puts the content's
        // top at 100, level with the view's; position 1 puts it at 300, so the content's bottom
        // meets the view's. An axis without overflow keeps the place it had.
        const Vec2 overflow = glm::max(Vec2(0.0f), content.size - view);
        if (s.vertical && overflow.y > 0.0f) {
            const float top = view.y + std::clamp(s.vertical_position, 0.0f, 1.0f) * overflow.y;
            content.min.y = top - content.size.y;
        }
        if (s.horizontal && overflow.x > 0.0f)
            content.min.x = -std::clamp(s.horizontal_position, 0.0f, 1.0f) * overflow.x;
        return overflow;
    }

    UiElement child_element(const UiElement& parent, Object& o, const Box& b) const {
        const Transform& t = o.transform();
        const UiRect* r = o.get<UiRect>();
        const Vec2 pivot = r ? r->pivot : Vec2(0.5f);
        // The box is already in window pixels, while the transform's position is in reference
        // pixels and needs the scale.
        const Vec2 pivot_point = b.min + b.size * pivot + Vec2(t.local_position()) * m_scale;
        const Vec2 scale(t.local_scale());
        UiElement e;
        e.object = &o;
        e.alpha = parent.alpha;
        e.size = b.size;
        // Read from right to left: bring the pivot to the origin, scale and turn there, move it to
        // its point in the parent, then apply the parent's matrix.
        e.to_window = parent.to_window * translation(pivot_point) * rotation_scale(z_turn(t.local_rotation()), scale) *
                      translation(-b.size * pivot);
        // The determinant is how much area grows, so its root is an average length factor: scale
        // (2, 2) gives 2, and (2, 0.5) gives 1. The absolute value lets mirrored elements through
        // the root.
        const float det = std::abs(e.to_window[0][0] * e.to_window[1][1] - e.to_window[0][1] * e.to_window[1][0]);
        e.pixel_scale = m_scale * std::sqrt(det);
        return e;
    }

    // The clip is an upright box around the element's four corners, so a turned scroll view clips
    // to its bounds rather than its slanted edges.
    int push_clip(const UiElement& e) {
        UiClip c;
        c.min = Vec2(1e30f);
        c.max = Vec2(-1e30f);
        for (const Vec2 f : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
            const Vec2 p = m_frame.point(e, f);
            c.min = glm::min(c.min, p);
            c.max = glm::max(c.max, p);
        }
        // Nested views clip to the overlap. Without one, max is held at min: 150..200 inside
        // 0..100 becomes 150..150, never an inverted range.
        if (e.clip >= 0) {
            c.min = glm::max(c.min, m_frame.clips[e.clip].min);
            c.max = glm::max(c.min, glm::min(c.max, m_frame.clips[e.clip].max));
        }
        m_frame.clips.push_back(c);
        return static_cast<int>(m_frame.clips.size()) - 1;
    }

    // Borrowed: the frame must outlive this object.
    UiFrame& m_frame;
    float m_scale = 1.0f;
};

// Where `o` sits in a depth-first walk of the scene: its index under each
// ancestor, from the root down.
std::vector<std::size_t> tree_place(const Scene& scene, const Object& o) {
    std::vector<std::size_t> place;
    for (const Object* at = &o; at; at = at->parent()) {
        const auto& siblings = at->parent() ? at->parent()->children() : scene.roots();
        const auto it = std::find_if(siblings.begin(), siblings.end(), [at](const auto& s) { return s.get() == at; });
        place.push_back(static_cast<std::size_t>(it - siblings.begin()));
    }
    // Collected from the object upward, so turned round to compare from the root: {0, 2} sorts
    // before its child {0, 2, 1}, and both before {1}.
    std::reverse(place.begin(), place.end());
    return place;
}

// A shown canvas draws its tree; a canvas inside another one is part of it.
bool top_canvas(const Object& o, const Canvas& c) {
    // Comparing with get() lets at most one canvas per object through, so its tree is not laid out
    // twice.
    if (!o.active_in_hierarchy() || !c.enabled() || o.get<Canvas>() != &c) return false;
    for (const Object* up = o.parent(); up; up = up->parent())
        if (const Canvas* outer = up->get<Canvas>(); outer && outer->enabled()) return false;
    return true;
}

} // namespace

float canvas_scale(Vec2 reference_size, float match, Vec2 window_size) {
    // Guards the divisions and logarithms below against empty sizes.
    if (reference_size.x <= 0.0f || reference_size.y <= 0.0f || window_size.x <= 0.0f || window_size.y <= 0.0f)
        return 1.0f;
    // In log space opposite ratios cancel: twice as wide and half as high at match 0.5 gives 1,
    // where a plain average would give 1.25.
    const float w = std::log2(window_size.x / reference_size.x);
    const float h = std::log2(window_size.y / reference_size.y);
    return std::exp2(glm::mix(w, h, std::clamp(match, 0.0f, 1.0f)));
}

// A linear search, null for an object that was not laid out. The pointer refers into `elements`
// and lasts only as long as that storage.
const UiElement* UiFrame::find(const Object& object) const {
    for (const UiElement& e : elements)
        if (e.object == &object) return &e;
    return nullptr;
}

Vec2 UiFrame::point(const UiElement& e, Vec2 fraction) const {
    return Vec2(e.to_window * glm::vec3(e.size * fraction, 1.0f));
}

bool UiFrame::contains(const UiElement& e, Vec2 p) const {
    // Clips are in window pixels, so they are tested before the point is taken into the element's
    // own frame.
    if (e.clip >= 0) {
        const UiClip& c = clips[e.clip];
        if (p.x < c.min.x || p.y < c.min.y || p.x > c.max.x || p.y > c.max.y) return false;
    }
    // A zero scale here or on an ancestor flattens the matrix; it has no inverse, and nothing can
    // be inside it.
    const float det = e.to_window[0][0] * e.to_window[1][1] - e.to_window[0][1] * e.to_window[1][0];
    if (std::abs(det) < 1e-12f) return false;
    const Vec2 local = Vec2(glm::inverse(e.to_window) * glm::vec3(p, 1.0f));
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= e.size.x && local.y <= e.size.y;
}

UiFrame layout_ui(const Scene& scene, Vec2 window_size) {
    UiFrame frame;
    frame.window_size = window_size;
    // In the order a walk of the tree meets them, then by their sort order:
    // from the scene's list, so no frame walks a long level's objects.
    std::vector<std::pair<std::vector<std::size_t>, std::pair<Object*, const Canvas*>>> placed;
    for (Canvas* c : scene.listed<Canvas>())
        if (top_canvas(c->object(), *c)) placed.push_back({tree_place(scene, c->object()), {&c->object(), c}});
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<Object*, const Canvas*>> canvases;
    for (const auto& p : placed) canvases.push_back(p.second);
    // Must be stable: canvases of equal sort order keep the tree order from the sort above. A
    // higher order comes later and so lies on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.second->sort_order < b.second->sort_order; });
    Layout layout(frame);
    for (const auto& [root, canvas] : canvases) layout.canvas(*root, *canvas);
    return frame;
}

} // namespace engine
