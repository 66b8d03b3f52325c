#pragma once

#include "engine/core/math.hpp"

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

namespace engine {

class Input;
class UiPointer;
class Joystick;
struct UiFrame;

// Turns SDL events into the engine's keys ("Escape", "A", "Left" …) and
// virtual buttons ("Jump"), and mouse and finger presses into pointer presses
// on the user interface. Gamepads: south button is "Jump", back and start are
// "Escape", the left stick steers.
class SdlInput {
public:
    struct Actions {
        bool toggle_fullscreen = false;
        bool screenshot = false;
        bool close = false;
        bool focus_lost = false;
        bool focus_gained = false;
    };

    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // `pixels` is the drawable size and `points` the window size in SDL's
    // coordinates; they differ on high-density screens.
    void handle(const SDL_Event& event, Input& input, UiPointer& pointer, const UiFrame& frame, Vec2 pixels,
                Vec2 points, Actions& actions);
    // Sets every shown joystick from a drag on it, else the arrow and WASD
    // keys, else a gamepad's left stick. A joystick nobody steers is left as
    // it is, so a script may set it.
    void drive_joysticks(const UiFrame& frame, const Input& input, const UiPointer& pointer);
    // Lets go of every held key and button (the window lost focus).
    void release_all(Input& input);

private:
    void key(Input& input, const std::string& name, bool down);
    void button(Input& input, const std::string& name, bool down);
    Vec2 stick() const;

    std::set<std::string> m_held_keys;
    std::set<std::string> m_held_buttons;
    std::vector<SDL_GameController*> m_pads;
    std::set<const Joystick*> m_steered;
};

} // namespace engine
