/*
 * Lets keys and pads work the buttons of the user interface. Each input step lays the scene out
 * once and runs two passes over that frame: buttons bound to an action follow their virtual
 * button, then the focus is moved and used. Between steps only object serials are remembered, not
 * pointers, and each pass looks its buttons up again in the fresh frame. Focus candidates are
 * checked with the pointer's own hit test, so both kinds of input agree on what is covered.
 */
#include "engine/view/ui_navigator.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/view/ui_layout.hpp"
#include "engine/view/ui_pointer.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Layout at the canvases' own size: only order and overlap matter here.
const Vec2 k_layout_size{1280.0f, 720.0f};

struct Box {
    Vec2 min, max;
    Vec2 middle() const { return (min + max) * 0.5f; }
};

// The button must have an element in this frame, as the result of find() is used unchecked;
// callers pass buttons gathered from its elements. Sorting the two corners keeps min below max
// when the element is mirrored.
Box box_of(const UiFrame& frame, const Button& b) {
    const UiElement& e = *frame.find(b.object());
    const Vec2 p = frame.point(e, Vec2(0.0f)), q = frame.point(e, Vec2(1.0f));
    return {glm::min(p, q), glm::max(p, q)};
}

// The nearest button that lies the way `way` (a unit axis) points from
// `from`, its middle past `from`'s far edge, a button off the line counting
// as further: the first row below a corner button wins over a row further
// down that sits nearer its line, and a button beneath `from` is never to
// its side.
Button* nearest_toward(const UiFrame& frame, const std::vector<Button*>& buttons, const Button& from, Vec2 way) {
    const Box a = box_of(frame, from);
    // Measured along `way`, so larger is further in every direction: going up this is a.max.y,
    // going down it is -a.min.y.
    const float far_edge = glm::dot(way, way.x + way.y > 0.0f ? a.max : a.min);
    Button* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (b == &from) continue;
        const Vec2 middle = box_of(frame, *b).middle();
        if (glm::dot(way, middle) <= far_edge) continue;
        const Vec2 d = middle - a.middle();
        // Distance along the way plus twice the distance off it. Going down, a button 100 below
        // and 10 aside scores 120 and beats one 150 straight below, while 60 below and 50 aside
        // scores 160 and loses to both.
        const float score = glm::dot(d, way) + 2.0f * std::abs(d.x * way.y - d.y * way.x);
        if (score < best_score) {
            best_score = score;
            best = b;
        }
    }
    return best;
}

} // namespace

// Lays the whole scene out on each call, and gives null once the remembered object is no longer
// shown.
Button* UiNavigator::focused() const {
    for (const UiElement& e : layout_ui(m_scene, k_layout_size).elements)
        if (Button* b = e.object->get<Button>(); b && e.object->serial() == m_focused) return b;
    return nullptr;
}

void UiNavigator::input_step() {
    const UiFrame frame = layout_ui(m_scene, k_layout_size);
    // Goes first because m_focus takes the presses it answers, and an action may be bound to one
    // of the same virtual buttons.
    m_play_controls(frame);
    m_focus(frame);
}

void UiNavigator::m_play_controls(const UiFrame& frame) {
    Input& input = m_scene.engine().input();
    // Built anew each step from the buttons met, so the serial of a button that is hidden or no
    // longer clickable drops out.
    std::set<unsigned long long> held;
    for (const UiElement& e : frame.elements) {
        Button* b = e.object->get<Button>();
        if (!b || b->action.empty() || !b->clickable()) continue;
        const unsigned long long serial = e.object->serial();
        if (m_held.contains(serial)) {
            if (input.button_held(b->action))
                held.insert(serial);
            else
                b->release();
        } else if (input.button_down(b->action)) {
            // A key has no "inside" to lift off from: the click comes with the press.
            b->press();
            b->click();
            // A tap may go down and up within one step. It is released at once, since only buttons
            // entered in `held` are watched for a later release.
            if (input.button_held(b->action))
                held.insert(serial);
            else
                b->release();
        }
    }
    m_held = std::move(held);
}

void UiNavigator::m_focus(const UiFrame& frame) {
    Input& input = m_scene.engine().input();
    std::vector<Button*> reachable;
    for (const UiElement& e : frame.elements) {
        Button* b = e.object->get<Button>();
        if (!b) continue;
        // Cleared on every button, so that only the one chosen below can show the focus.
        b->focus_shown = false;
        // A button counts only if a press at its middle would reach it, which rules out those
        // covered by a panel or scrolled out of view.
        if (!b->focusable || !b->clickable() || hit_at(frame, frame.point(e, Vec2(0.5f))).button != b) continue;
        if (std::find(reachable.begin(), reachable.end(), b) == reachable.end()) reachable.push_back(b);
    }
    if (reachable.empty()) {
        m_focused = 0;
        return;
    }
    auto current = std::find_if(reachable.begin(), reachable.end(),
                                [&](const Button* b) { return b->object().serial() == m_focused; });
    // The focused button has gone or cannot be reached, so the focus starts again at the first.
    if (current == reachable.end()) current = reachable.begin();

    if (input.take_key_down("Tab")) {
        const bool back = input.key_held("Left Shift") || input.key_held("Right Shift");
        const auto n = static_cast<std::ptrdiff_t>(reachable.size());
        const std::ptrdiff_t i = current - reachable.begin();
        // Going back adds n - 1 so the remainder is never negative: with 4 buttons, back from 0
        // gives 3, and forward from 3 gives 0.
        current = reachable.begin() + (i + (back ? n - 1 : 1)) % n;
    }
    const struct {
        const char* button;
        Vec2 way;
    } ways[] = {{"Up", {0.0f, 1.0f}}, {"Down", {0.0f, -1.0f}}, {"Left", {-1.0f, 0.0f}}, {"Right", {1.0f, 0.0f}}};
    // Each direction starts from where the one before it led, so Up and Right in one step move
    // twice. With no button that way the press is still taken and the focus stays.
    for (const auto& w : ways) {
        if (!input.take_button_down(w.button)) continue;
        if (Button* next = nearest_toward(frame, reachable, **current, w.way))
            current = std::find(reachable.begin(), reachable.end(), next);
    }
    Button& chosen = **current;
    m_focused = chosen.object().serial();
    chosen.focus_shown = input.device_in_use() != InputDevice::pointer;

    // All three are taken before the test; calling them inside the `||` would stop at the first
    // and leave the others for the scene.
    const bool enter = input.take_key_down("Return");
    const bool keypad_enter = input.take_key_down("Keypad Enter");
    const bool jump = input.take_button_down("Jump");
    if (enter || keypad_enter || jump) {
        // The click comes last, as its handler may change the scene; `chosen` is not touched
        // afterwards.
        chosen.press();
        chosen.release();
        chosen.click();
    }
}

} // namespace engine
