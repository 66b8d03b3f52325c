#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

#include <string>

namespace engine {

// A small sign beside an on-screen control for players on keys or a pad:
// the first time `control` shows in a scene while one of them is in use, and
// the player's settings allow hints, it reads the key or pad button of
// `action` and `label` ("↓ crouch") for `seconds`, or until the control
// goes, then stays hidden. Its image and text are its own object's.
// `control` may also be any object that shows when the sign is needed, for a
// control that shows all along.
class KeyHint final : public Script {
public:
    static void describe(TypeBuilder<KeyHint>& type);

    ObjectRef control;
    // An action's settings name: "jump", "down", "strike" …
    std::string action;
    std::string label;
    float seconds = 5.0f;

    void start() override;
    void update() override;

    // The key or pad button the player presses for `action` now, as a sign
    // would print it ("↓", "Space", "A"), or "" when none is bound.
    std::string press_text() const;

private:
    void m_show(bool shown);
    bool m_control_shown() const;

    bool m_done = false;
    float m_left = 0.0f;
};

} // namespace engine
