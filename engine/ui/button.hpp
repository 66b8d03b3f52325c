#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"

#include <string>
#include <vector>

namespace engine {

// The object a handler calls into. It may be destroyed while the button
// lives, so it is held by serial and looked up in the scene at each call,
// never followed as a pointer.
struct ButtonTarget {
    ButtonTarget() = default;
    ButtonTarget(const Object* object) : serial(object ? object->serial() : 0) {}
    unsigned long long serial = 0; // 0: none
};

// One handler of a button: a public operation of a script on `target`.
struct ButtonBinding {
    ButtonTarget target;
    std::string script;
    const OperationInfo* operation = nullptr;
    Json argument;
};

// Calls each handler in turn; `caller` names itself in the warning for a
// handler whose target has gone.
void run_bindings(const Component& caller, const std::vector<ButtonBinding>& bindings);

class Button final : public Component {
public:
    static void describe(TypeBuilder<Button>& type);

    bool interactable = true;
    Vec4 normal_color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 hover_color{0.92f, 0.92f, 0.92f, 1.0f};
    Vec4 pressed_color{0.75f, 0.75f, 0.75f, 1.0f};
    Vec4 disabled_color{0.6f, 0.6f, 0.6f, 0.6f};
    std::vector<ButtonBinding> on_click;
    // Also fired on press and release, for hold-style controls (crouch).
    std::vector<ButtonBinding> on_press;
    std::vector<ButtonBinding> on_release;
    // The virtual button ("Down", "Strike") whose press is this button's
    // press while it is shown: how keys and pads reach the controls of play.
    std::string action;
    // Keys and pads may move the focus onto it; off for the controls of play,
    // so the keys that steer never click them.
    bool focusable = true;
    // Set by the navigator: it has the focus and the player is on keys or a pad.
    bool focus_shown = false;

    // Shown (active in the hierarchy) and interactable.
    bool clickable() const { return active_and_enabled() && interactable; }
    // Runs the click handlers if clickable; false otherwise.
    bool click();
    bool press();
    bool release();

    static std::string read_bindings(std::vector<ButtonBinding>& out, const Json& j, RefSink& refs,
                                     const Registry& registry);

private:
    void run(const std::vector<ButtonBinding>& bindings);
};

} // namespace engine
