/*
 * Shows a sign once, for a limited time, when its control is there and a key or pad is in use.
 * start hides it; update then waits until every condition holds, fills in the text and starts the
 * countdown in m_left. While that is above zero, update only counts down and watches the control.
 * m_done keeps the sign from coming back.
 */
#include "engine/ui/key_hint.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <map>

namespace engine {

const TypeRegistration<KeyHint> registration("KeyHint");

namespace {

// Names a sign prints shorter than SDL's.
const std::map<std::string, std::string, std::less<>> k_short_names = {
    {"Left", "←"},
    {"Right", "→"},
    {"Up", "↑"},
    {"Down", "↓"},
    {"dpleft", "←"},
    {"dpright", "→"},
    {"dpup", "↑"},
    {"dpdown", "↓"},
    {"Escape", "Esc"},
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"start", "Start"},
    {"back", "Back"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"leftstick", "L3"},
    {"rightstick", "R3"},
};

} // namespace

void KeyHint::describe(TypeBuilder<KeyHint>& type) {
    type.field("control", &KeyHint::control)
        .field("action", &KeyHint::action)
        .field("label", &KeyHint::label)
        .field("seconds", &KeyHint::seconds);
}

void KeyHint::start() {
    m_show(false);
    if (!action_named(action))
        engine().log().warning(object().display_text() + ": KeyHint has no action \"" + action + "\"");
}

// Takes the first name bound to the action, from the pad list when a gamepad is in use and the key
// list otherwise. "Escape" becomes "Esc", while a name missing from the table, such as "Space", is
// printed as it is.
std::string KeyHint::press_text() const {
    const auto a = action_named(action);
    if (!a) return {};
    const Bindings& b = engine().settings().bindings;
    const bool pad = engine().input().device_in_use() == InputDevice::gamepad;
    const auto& names = (pad ? b.pad_buttons : b.keys)[static_cast<std::size_t>(*a)];
    if (names.empty()) return {};
    const auto it = k_short_names.find(names.front());
    return it == k_short_names.end() ? names.front() : it->second;
}

bool KeyHint::m_control_shown() const {
    if (!control) return false;
    const Button* button = control->get<Button>();
    // A button must also be interactable to count as shown; other objects need only be active.
    return button ? button->clickable() : control->active_in_hierarchy();
}

void KeyHint::update() {
    if (m_left > 0.0f) {
        m_left -= engine().time().delta;
        // A sign beside a control that went away (a death, the finish) goes with it.
        if (m_left <= 0.0f || !m_control_shown()) {
            m_left = 0.0f;
            m_show(false);
        }
        return;
    }
    if (m_done || !engine().settings().key_hints || engine().input().device_in_use() == InputDevice::pointer) return;
    if (!m_control_shown()) return;
    const std::string press = press_text();
    // Returns before m_done is set, so an action bound later in the scene can still bring up the
    // sign.
    if (press.empty()) return;
    if (Text* text = object().get<Text>()) text->text = press + "  " + label;
    m_done = true;
    m_left = seconds;
    m_show(true);
}

// Switches only the image and text components; the object's own active state is left alone.
void KeyHint::m_show(bool shown) {
    if (Image* image = object().get<Image>()) image->set_enabled(shown);
    if (Text* text = object().get<Text>()) text->set_enabled(shown);
}

} // namespace engine
