/*
 * Turns SDL events into key and button presses for the engine's input, pointer calls for the
 * interface, and requests the window acts on. Each press is filed under a source, such as a key, a
 * pad button or a way of the stick, with the targets it reached; a count per target lets several
 * sources hold the same one. Stick positions are kept per pad and also become presses.
 * drive_joysticks() comes after a frame's events and steers the on-screen joysticks from the state
 * they left.
 */
#include "engine/window/sdl_input.hpp"

#include "engine/core/object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/view/ui_layout.hpp"
#include "engine/view/ui_pointer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Of a full push of 1, or about 6553 of SDL's 32767.
constexpr float k_stick_dead_zone = 0.2f;
// A stick pushed this far presses its way's button, and lets go below the second.
constexpr float k_stick_press = 0.6f;
constexpr float k_stick_release = 0.4f;

// Fingers get ids of zero and up; the mouse is -1.
UiPointer::PointerId finger_id(const SDL_TouchFingerEvent& f) {
    // Clearing the sign bit keeps any id SDL gives from being negative: -1 would become INT64_MAX
    // and not be taken for the mouse.
    return static_cast<UiPointer::PointerId>(f.fingerId) & INT64_MAX;
}

// What an action reaches in the engine's input.
SdlInput::Target action_target(InputAction a) {
    // Pausing goes out as the Escape key, not as a button, so a pad's pause button acts just as
    // the key does.
    if (a == InputAction::pause) return {true, "Escape"};
    return {false, std::string(action_button(a))};
}

} // namespace

SdlInput::~SdlInput() {
    for (SDL_GameController* p : m_pads) SDL_GameControllerClose(p);
}

std::vector<SdlInput::Target> SdlInput::targets_of_key(const std::string& key) const {
    std::vector<Target> targets{{true, key}};
    // A key always reaches the input under its own name, and its action comes on top. Escape and
    // the window's keys are left out, so a binding cannot give them a second meaning.
    if (const auto a = m_bindings.action_of_key(key); a && key != "Escape" && !is_window_key(key))
        targets.push_back(action_target(*a));
    return targets;
}

std::vector<SdlInput::Target> SdlInput::targets_of_pad_button(const std::string& button) const {
    if (const auto a = m_bindings.action_of_pad_button(button)) return {action_target(*a)};
    return {};
}

// Only a target's first source presses it and only its last releases it. With two keys on one
// action the count goes 1, 2 on the way down; letting one go leaves 1, and the button stays held
// until the other is up.
void SdlInput::source(Input& input, const std::string& source, const std::vector<Target>& targets, bool down) {
    if (down) {
        // A source that is already down is not counted twice, since its single release could not
        // bring the count back to zero.
        if (!m_sources.emplace(source, targets).second) return;
        for (const Target& t : targets) {
            if (m_held[t]++ > 0) continue;
            if (t.key)
                input.press_key(t.name);
            else
                input.press_button(t.name);
        }
        return;
    }
    const auto it = m_sources.find(source);
    // A release with no press on file is ignored, such as the key-up that follows release_all().
    if (it == m_sources.end()) return;
    // Goes by the targets filed at the press, not today's bindings, so a key rebound while held
    // still lets go of what it pressed.
    for (const Target& t : it->second) {
        if (--m_held[t] > 0) continue;
        m_held.erase(t);
        if (t.key)
            input.release_key(t.name);
        else
            input.release_button(t.name);
    }
    m_sources.erase(it);
}

// Lets go of each held target once, whatever its count. Stick positions stay, so a stick still
// pushed presses again at its next motion event.
void SdlInput::release_all(Input& input) {
    for (const auto& [t, count] : m_held) {
        if (t.key)
            input.release_key(t.name);
        else
            input.release_button(t.name);
    }
    m_sources.clear();
    m_held.clear();
}

void SdlInput::handle(const SDL_Event& e, Input& input, UiPointer& pointer, const UiFrame& frame, Vec2 pixels,
                      Vec2 points, Actions& actions) {
    // Points to pixels: at a factor of 2 and a height of 1440 pixels, the mouse at (100, 50) is at
    // (200, 1340), with y up.
    const Vec2 per_point = points.x > 0 && points.y > 0 ? pixels / points : Vec2(1.0f);
    auto mouse_at = [&](int x, int y) {
        return Vec2(static_cast<float>(x) * per_point.x, pixels.y - static_cast<float>(y) * per_point.y);
    };
    // SDL gives touches as fractions of the window from 0 to 1, so they need only the pixel size.
    auto finger_at = [&](float x, float y) { return Vec2(x * pixels.x, pixels.y - y * pixels.y); };

    switch (e.type) {
    case SDL_QUIT:
        actions.close = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) actions.focus_lost = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) actions.focus_gained = true;
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer.set_hover(std::nullopt);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // The system repeats a held key; without this, holding F11 would keep switching fullscreen
        // back and forth.
        if (down && e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        if (down && k == SDLK_F11) actions.toggle_fullscreen = true;
        if (down && k == SDLK_F12) actions.screenshot = true;
        // Taken from the keycode, so it follows the player's keyboard layout. A key without a name
        // gives an empty string and is not passed on.
        const char* name = SDL_GetKeyName(k);
        if (down) {
            input.set_device_in_use(InputDevice::keyboard);
            if (name && *name) input.note_press(InputDevice::keyboard, name);
        }
        if (name && *name) source(input, std::string("key ") + name, targets_of_key(name), down);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here SDL's "which" is a device index; in the removal event below it is an instance id,
        // hence the lookup there.
        if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) m_pads.push_back(p);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Forgotten before the presses are worked out again, so a way held by the pad that was
        // pulled out is released.
        m_sticks.erase(e.cdevice.which);
        stick_presses(input);
        std::erase_if(m_pads, [&](SDL_GameController* p) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which) return false;
            SDL_GameControllerClose(p);
            return true;
        });
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name) break;
        if (down) {
            input.set_device_in_use(InputDevice::gamepad);
            input.note_press(InputDevice::gamepad, name);
        }
        source(input, std::string("pad ") + name, targets_of_pad_button(name), down);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // Any axis counts, triggers too, but the small drift of a stick at rest does not make the
        // gamepad the device in use.
        if (std::abs(e.caxis.value) > k_stick_dead_zone * 32767.0f) input.set_device_in_use(InputDevice::gamepad);
        // The axis runs from -32768 to 32767, so the lowest value would fall just below -1.
        const float value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        // SDL's stick y grows downward.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            m_sticks[e.caxis.which].x = value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            m_sticks[e.caxis.which].y = -value;
        else
            break;
        stick_presses(input);
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches; the finger events below handle those, so
        // taking both would count a touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer.set_hover(mouse_at(e.motion.x, e.motion.y));
        pointer.move(frame, UiPointer::k_mouse, mouse_at(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) input.set_device_in_use(InputDevice::pointer);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            pointer.down(frame, UiPointer::k_mouse, mouse_at(e.button.x, e.button.y));
        else
            pointer.up(frame, UiPointer::k_mouse, mouse_at(e.button.x, e.button.y));
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // With flipped scrolling SDL reports the opposite sign; this turns it back, so that
            // both settings give the same direction.
            const float notches =
                static_cast<float>(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            pointer.wheel(frame, mouse_at(x, y), notches);
        }
        break;
    case SDL_FINGERDOWN:
        input.set_device_in_use(InputDevice::pointer);
        pointer.down(frame, finger_id(e.tfinger), finger_at(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        pointer.move(frame, finger_id(e.tfinger), finger_at(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        pointer.up(frame, finger_id(e.tfinger), finger_at(e.tfinger.x, e.tfinger.y));
        break;
    default:
        break;
    }
}

// The stick pushed furthest on any pad, so an idle pad does not weaken one in use. The dead zone
// is measured on the length: (0.15, 0.1) is about 0.18 long and gives zero.
Vec2 SdlInput::stick() const {
    Vec2 best(0.0f);
    for (const auto& [pad, s] : m_sticks)
        if (glm::length(s) > glm::length(best)) best = s;
    return glm::length(best) < k_stick_dead_zone ? Vec2(0.0f) : best;
}

// Each way is judged by itself, so a push of (0.7, 0.7) holds both right and up. At 0.5 a way
// stays as it was, pressed or not.
void SdlInput::stick_presses(Input& input) {
    const Vec2 s = stick();
    const struct {
        const char* source;
        InputAction action;
        float push;
    } ways[] = {{"stick left", InputAction::left, -s.x},
                {"stick right", InputAction::right, s.x},
                {"stick up", InputAction::up, s.y},
                {"stick down", InputAction::down, -s.y}};
    for (const auto& w : ways) {
        // Apart, so a stick resting near the line does not flicker the press.
        const bool held = m_sources.contains(w.source);
        if (!held && w.push > k_stick_press) source(input, w.source, {action_target(w.action)}, true);
        // No targets are needed here, because source() releases those filed at the press.
        if (held && w.push < k_stick_release) source(input, w.source, {}, false);
    }
}

// A finger or the mouse on a joystick comes first, then a pad's stick, then the held buttons.
void SdlInput::drive_joysticks(const UiFrame& frame, const Input& input, const UiPointer& pointer) {
    auto held = [&](const char* b) { return static_cast<float>(input.button_held(b)); };
    // Opposite buttons held together cancel out.
    const Vec2 keys(held("Right") - held("Left"), held("Up") - held("Down"));
    const Vec2 pad = stick();
    // Joysticks that nothing steers are left alone after their return to rest, so a direction set
    // elsewhere is not overwritten each frame.
    std::set<const Joystick*> steered;
    for (const UiElement& e : frame.elements) {
        Joystick* j = e.object->get<Joystick>();
        if (!j || !j->active_and_enabled()) continue;
        // The stick's own push before the buttons it presses, so it keeps its measure.
        const Vec2 d = pointer.drag(*j).value_or(pad != Vec2(0.0f) ? pad : keys);
        // Steered now or last frame (so letting go returns it to rest).
        if (d != Vec2(0.0f) || m_steered.contains(j) || pointer.drag(*j)) j->set_direction(d);
        // A drag counts even at the centre, where its direction is zero, so the joystick is still
        // reset in the frame after it ends.
        if (d != Vec2(0.0f) || pointer.drag(*j)) steered.insert(j);
    }
    // From one frame to the next these pointers are only compared, never followed, so a joystick
    // may be gone by then.
    m_steered = std::move(steered);
}

} // namespace engine
