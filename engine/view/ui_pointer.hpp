#pragma once

#include "engine/core/math.hpp"
#include "engine/view/ui_layout.hpp"

#include <cstdint>
#include <map>
#include <optional>

namespace engine {

class Button;
class InputRecorder;
class Joystick;
class ScrollView;

// What a press at a point lands on: the frontmost element under it that
// shows something, then up its parents to the first button, joystick or
// scroll view shown. At most one is set.
struct UiHit {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
    ScrollView* scroll = nullptr;
};
UiHit hit_at(const UiFrame& frame, Vec2 point);

// Routes mouse and finger presses to the user interface laid out this frame:
// buttons (press, release, click on release inside), the joystick's drag and
// scroll views. Points are window pixels, y up. Each pointer keeps what it
// pressed until it is lifted, so one finger can steer while another jumps.
class UiPointer {
public:
    using PointerId = std::int64_t;
    static constexpr PointerId k_mouse = -1;

    enum class Look { Normal, Hover, Pressed, Disabled };

    // Call first each frame with the fresh layout: forgets elements that are
    // no longer shown.
    void sync(const UiFrame& frame);
    // Drops every press without running handlers (a new scene).
    void reset();

    void down(const UiFrame& frame, PointerId id, Vec2 point);
    void move(const UiFrame& frame, PointerId id, Vec2 point);
    void up(const UiFrame& frame, PointerId id, Vec2 point);
    // Positive notches scroll toward the start.
    void wheel(const UiFrame& frame, Vec2 point, float notches);
    void set_hover(std::optional<Vec2> mouse) { m_hover = mouse; }
    // Hears every press, release and click of a button from now on; null stops it.
    void set_recorder(InputRecorder* recorder) { m_recorder = recorder; }

    Look look(const UiFrame& frame, const Button& button) const;
    // The direction a pointer is dragging this joystick, if one is.
    std::optional<Vec2> drag(const Joystick& joystick) const;

private:
    struct Press {
        Button* button = nullptr;
        Joystick* joystick = nullptr;
        ScrollView* scroll = nullptr;
        Vec2 point{0.0f};
        Vec2 last{0.0f};
    };

    Press target(const UiFrame& frame, Vec2 point) const;
    void update_joystick(const UiFrame& frame, Press& p, Vec2 point);
    void update_scroll(const UiFrame& frame, Press& p, Vec2 point);

    std::map<PointerId, Press> m_presses;
    std::map<const Joystick*, Vec2> m_drags;
    std::optional<Vec2> m_hover;
    InputRecorder* m_recorder = nullptr;
};

} // namespace engine
