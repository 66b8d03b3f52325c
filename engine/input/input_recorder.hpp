#pragma once

#include <string>

namespace engine {

class Object;

// Hears what the player does, as the engine takes it in: keys and virtual
// buttons as they go down and up, and the on-screen controls a pointer works.
class InputRecorder {
public:
    enum class ControlUse { press, release, click };

    virtual ~InputRecorder() = default;
    virtual void key(const std::string& name, bool down) = 0;
    virtual void button(const std::string& name, bool down) = 0;
    // Called only for a use that took effect (the control was shown and interactable).
    virtual void control(const Object& control, ControlUse use) = 0;
};

} // namespace engine
