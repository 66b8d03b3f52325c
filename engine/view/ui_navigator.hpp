#pragma once

#include "engine/core/scene.hpp"

#include <set>

namespace engine {

class Button;
struct UiFrame;

// Keys and pads on the user interface, before the frame's physics and
// scripts. A shown button with an `action` is pressed and clicked when that
// virtual button goes down and released when it comes up, as a finger would
// (a hidden one does nothing). Among the focusable buttons a pointer could
// reach, one has the focus: the first in drawing order when a screen opens,
// moved by the arrow buttons (the nearest that way) and Tab (in order,
// Shift+Tab back), used by Return or the jump button. The presses it answers
// are taken from the scene.
class UiNavigator final : public SceneSystem {
public:
    explicit UiNavigator(Scene& scene) : m_scene(scene) {}
    void input_step() override;

    // The button with the focus now, if any.
    Button* focused() const;

private:
    void m_play_controls(const UiFrame& frame);
    void m_focus(const UiFrame& frame);

    Scene& m_scene;
    unsigned long long m_focused = 0;
    // Action buttons pressed by their virtual button and not yet let go, by serial.
    std::set<unsigned long long> m_held;
};

} // namespace engine
