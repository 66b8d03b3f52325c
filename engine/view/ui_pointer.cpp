/*
 * Turns pointer events into button presses, joystick drags and scrolling. hit_at finds what lies
 * under a point; down() stores that as the pointer's Press, and move() and up() act on the stored
 * target wherever the pointer has gone since. Joystick directions are kept separately in m_drags,
 * which drag() reads, while look() derives a button's appearance from the presses and the hover
 * point. The stored targets are raw pointers, so sync() has to run on each new layout before the
 * other calls.
 */
#include "engine/view/ui_pointer.hpp"

#include "engine/core/object.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/layout.hpp"

#include <algorithm>

namespace engine {

namespace {

bool shown(const UiFrame& frame, const Component* c) { return c && c->active_and_enabled() && frame.find(c->object()); }

// Whether an element stops a press from reaching what is behind it. Fully transparent images,
// empty texts and bare containers let it through; a button, joystick or scroll view stops it even
// with nothing drawn.
bool blocks(const Object& o) {
    const Image* image = o.get<Image>();
    const Text* text = o.get<Text>();
    return (image && image->enabled() && image->color.a > 0.0f) || (text && text->enabled() && !text->text.empty()) ||
           o.get<Button>() || o.get<Joystick>() || o.get<ScrollView>();
}

} // namespace

void UiPointer::sync(const UiFrame& frame) {
    for (auto it = m_presses.begin(); it != m_presses.end();) {
        Press& p = it->second;
        if (p.button && !shown(frame, p.button)) p.button = nullptr;
        if (p.joystick && !shown(frame, p.joystick)) p.joystick = nullptr;
        if (p.scroll && !shown(frame, p.scroll)) p.scroll = nullptr;
        // A press lives while it has a target left. erase() returns the next entry, which keeps
        // the loop's iterator valid.
        it = (p.button || p.joystick || p.scroll) ? std::next(it) : m_presses.erase(it);
    }
    // A joystick that no press holds any more loses its direction, so drag() reports it as let go.
    std::erase_if(m_drags, [&](const auto& d) {
        return std::none_of(m_presses.begin(), m_presses.end(),
                            [&](const auto& p) { return p.second.joystick == d.first; });
    });
}

void UiPointer::reset() {
    m_presses.clear();
    m_drags.clear();
}

UiHit hit_at(const UiFrame& frame, Vec2 point) {
    UiHit hit;
    // Later elements are drawn on top, so the search runs from the back of the list.
    for (auto e = frame.elements.rbegin(); e != frame.elements.rend(); ++e) {
        if (!blocks(*e->object) || !frame.contains(*e, point)) continue;
        // Climbs so that a label or icon on a button presses the button. It ends at the first
        // ancestor outside the frame, above the canvas.
        for (Object* o = e->object; o && frame.find(*o); o = o->parent()) {
            if (Button* b = o->get<Button>(); b && b->active_and_enabled()) {
                hit.button = b;
                break;
            }
            if (Joystick* j = o->get<Joystick>(); j && j->active_and_enabled()) {
                hit.joystick = j;
                break;
            }
            if (ScrollView* s = o->get<ScrollView>(); s && s->active_and_enabled()) {
                hit.scroll = s;
                break;
            }
        }
        // The frontmost blocking element settles the matter even if no control was found: a plain
        // panel swallows the press.
        break;
    }
    return hit;
}

UiPointer::Press UiPointer::target(const UiFrame& frame, Vec2 point) const {
    const UiHit hit = hit_at(frame, point);
    Press p;
    p.point = p.last = point;
    p.button = hit.button;
    p.joystick = hit.joystick;
    p.scroll = hit.scroll;
    return p;
}

void UiPointer::down(const UiFrame& frame, PointerId id, Vec2 point) {
    // A second down without an up first finishes the earlier press, so its button still gets its
    // release.
    if (m_presses.contains(id)) up(frame, id, point);
    Press p = target(frame, point);
    // A button that cannot be clicked still shields what is behind it, but the press is then not
    // stored.
    if (p.button && !p.button->clickable()) p.button = nullptr;
    if (p.button && m_recorder) m_recorder->control(p.button->object(), InputRecorder::ControlUse::press);
    if (p.button) p.button->press();
    // The stick follows at first touch, without waiting for a move.
    if (p.joystick) update_joystick(frame, p, point);
    if (p.button || p.joystick || p.scroll) m_presses[id] = p;
}

void UiPointer::move(const UiFrame& frame, PointerId id, Vec2 point) {
    auto it = m_presses.find(id);
    if (it == m_presses.end()) return;
    if (it->second.joystick) update_joystick(frame, it->second, point);
    if (it->second.scroll) update_scroll(frame, it->second, point);
    // Updated last, because update_scroll measures the movement from the previous point.
    it->second.last = point;
}

void UiPointer::up(const UiFrame& frame, PointerId id, Vec2 point) {
    auto it = m_presses.find(id);
    if (it == m_presses.end()) return;
    // Copied and erased before any handler runs, so a handler that leads to reset() or another
    // press does not disturb this one.
    const Press p = it->second;
    m_presses.erase(it);
    if (p.joystick) m_drags.erase(p.joystick);
    if (!p.button) return;
    const UiElement* e = frame.find(p.button->object());
    const bool inside = e && frame.contains(*e, point);
    // Heard before they run: handlers may end the button. Release first: a
    // click may load a scene.
    if (m_recorder && p.button->active_and_enabled())
        m_recorder->control(p.button->object(), InputRecorder::ControlUse::release);
    p.button->release();
    // Asked again after release(), whose handler may have made the button unclickable.
    if (!inside || !p.button->clickable()) return;
    if (m_recorder) m_recorder->control(p.button->object(), InputRecorder::ControlUse::click);
    p.button->click();
}

void UiPointer::wheel(const UiFrame& frame, Vec2 point, float notches) {
    Press p = target(frame, point);
    // The hit test stops at a button or joystick, so the climb goes on from there to the scroll
    // view around it; otherwise the wheel would do nothing over a list of buttons.
    for (Object* o = p.button     ? &p.button->object()
                     : p.joystick ? &p.joystick->object()
                                  : nullptr;
         o && !p.scroll; o = o->parent())
        if (ScrollView* s = o->get<ScrollView>(); s && s->active_and_enabled() && frame.find(*o)) p.scroll = s;
    if (!p.scroll) return;
    const UiElement* e = frame.find(p.scroll->object());
    // The step is in window pixels, and dividing by the overflow makes it a share of the full
    // travel: 40 pixels over an overflow of 200 moves the position by 0.2. Sideways scrolling gets
    // the wheel only when the view cannot scroll vertically.
    const float step = p.scroll->wheel_step * e->pixel_scale * notches;
    if (p.scroll->vertical && e->overflow.y > 0.0f)
        p.scroll->vertical_position = std::clamp(p.scroll->vertical_position - step / e->overflow.y, 0.0f, 1.0f);
    else if (p.scroll->horizontal && e->overflow.x > 0.0f)
        p.scroll->horizontal_position = std::clamp(p.scroll->horizontal_position - step / e->overflow.x, 0.0f, 1.0f);
}

void UiPointer::update_joystick(const UiFrame& frame, Press& p, Vec2 point) {
    const UiElement* e = frame.find(p.joystick->object());
    if (!e) return;
    const Vec2 centre = frame.point(*e, Vec2(0.5f));
    // At least one pixel, so a range of zero cannot divide by zero. With range 50 and pixel scale
    // 2, a pointer 50 pixels right of the centre gives (0.5, 0).
    const float travel = std::max(1.0f, p.joystick->range * e->pixel_scale);
    Vec2 d = (point - centre) / travel;
    // Held to the unit circle with its direction kept: (3, 4) becomes (0.6, 0.8).
    if (const float len = glm::length(d); len > 1.0f) d /= len;
    m_drags[p.joystick] = d;
}

void UiPointer::update_scroll(const UiFrame& frame, Press& p, Vec2 point) {
    const UiElement* e = frame.find(p.scroll->object());
    if (!e) return;
    const Vec2 delta = point - p.last;
    // Dragging up moves the content up, toward its end.
    if (p.scroll->vertical && e->overflow.y > 0.0f)
        p.scroll->vertical_position = std::clamp(p.scroll->vertical_position + delta.y / e->overflow.y, 0.0f, 1.0f);
    // The sign is opposite to the vertical case: dragging left, a negative delta, moves toward the
    // end. With an overflow of 200, 20 pixels left adds 0.1.
    if (p.scroll->horizontal && e->overflow.x > 0.0f)
        p.scroll->horizontal_position = std::clamp(p.scroll->horizontal_position - delta.x / e->overflow.x, 0.0f, 1.0f);
}

UiPointer::Look UiPointer::look(const UiFrame& frame, const Button& button) const {
    if (!button.interactable) return Look::Disabled;
    for (const auto& [id, p] : m_presses)
        if (p.button == &button) {
            const UiElement* e = frame.find(button.object());
            // Sliding off a held button shows it as normal, matching up(), which clicks only when
            // the pointer is inside.
            return e && frame.contains(*e, p.last) ? Look::Pressed : Look::Normal;
        }
    // Hover needs every pointer lifted, so a drag passing over other buttons does not light them.
    // Using target() keeps a covered button from lighting up as well.
    if (m_hover && m_presses.empty()) {
        const Press p = target(frame, *m_hover);
        if (p.button == &button) return Look::Hover;
    }
    return Look::Normal;
}

// A stick held at its centre gives (0, 0), which is different from no value, when nothing holds
// it.
std::optional<Vec2> UiPointer::drag(const Joystick& joystick) const {
    if (auto it = m_drags.find(&joystick); it != m_drags.end()) return it->second;
    return std::nullopt;
}

} // namespace engine
