#pragma once

#include "engine/core/math.hpp"
#include "engine/input/bindings.hpp"

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class Input;
class UiPointer;
class Joystick;
struct UiFrame;

// Turns SDL events into the engine's keys ("Escape", "A", "Left" …), the
// virtual buttons of the bound actions ("Left" … "Jump"; pause is the back key
// "Escape"), and mouse and finger presses into pointer presses on the user
// interface. A gamepad's left stick always steers, and pushed well over
// presses the way's button as the d-pad does. Notes which device the player
// is using.
class SdlInput {
public:
    // A key or virtual button of the engine's input.
    struct Target {
        bool key = true;
        std::string name;
        bool operator==(const Target&) const = default;
        // Spelled out: the browser build's standard library has no <=> for strings.
        bool operator<(const Target& o) const { return std::tie(key, name) < std::tie(o.key, o.name); }
    };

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
    // Sets every shown joystick from a drag on it, else a gamepad's left
    // stick, else the arrow and WASD keys. A joystick nobody steers is left as
    // it is, so a script may set it.
    void drive_joysticks(const UiFrame& frame, const Input& input, const UiPointer& pointer);
    // Lets go of every held key and button (the window lost focus).
    void release_all(Input& input);
    // Keys and buttons held now let go as they were bound when pressed.
    void set_bindings(const Bindings& bindings) { m_bindings = bindings; }

private:
    // A physical key ("key Left") or pad button ("pad a") goes down or up,
    // holding the targets it reaches; a target is held while any source holds it.
    void source(Input& input, const std::string& source, const std::vector<Target>& targets, bool down);
    std::vector<Target> targets_of_key(const std::string& key) const;
    std::vector<Target> targets_of_pad_button(const std::string& button) const;
    // The left stick pushed furthest, from the pads' own events.
    Vec2 stick() const;
    void stick_presses(Input& input);

    Bindings m_bindings = Bindings::defaults();
    std::map<std::string, std::vector<Target>> m_sources;
    std::map<Target, int> m_held;
    std::vector<SDL_GameController*> m_pads;
    std::map<SDL_JoystickID, Vec2> m_sticks;
    std::set<const Joystick*> m_steered;
};

} // namespace engine
