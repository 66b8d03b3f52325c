#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputRecorder;

// What the player last played with. The touch controls are for a pointer
// (a finger, or the mouse on a desktop); they step aside for the others.
enum class InputDevice { pointer, keyboard, gamepad };

// Keys and virtual buttons by name ("Escape", "A", "Jump"). "Down" means it
// went down in this frame and is reported for one frame only.
class Input {
public:
    bool key_down(std::string_view key) const { return m_keys_down.find(key) != m_keys_down.end(); }
    bool key_held(std::string_view key) const { return m_keys_held.find(key) != m_keys_held.end(); }
    bool button_down(std::string_view button) const { return m_buttons_down.find(button) != m_buttons_down.end(); }
    bool button_held(std::string_view button) const { return m_buttons_held.find(button) != m_buttons_held.end(); }

    // Like key_down, but the press is used up: the rest of the frame reads the
    // key as not down, so a screen that answers it keeps it from the scene below.
    bool take_key_down(std::string_view key) {
        const auto it = m_keys_down.find(key);
        if (it == m_keys_down.end()) return false;
        m_keys_down.erase(it);
        return true;
    }

    bool take_button_down(std::string_view button) {
        const auto it = m_buttons_down.find(button);
        if (it == m_buttons_down.end()) return false;
        m_buttons_down.erase(it);
        return true;
    }

    // A key (by its SDL key name) or gamepad button (by SDL's name for it) as
    // the player pressed it, before any binding: what a binding is made of.
    struct Press {
        InputDevice device = InputDevice::keyboard;
        std::string name;
    };
    // This frame's presses, in order.
    const std::vector<Press>& presses() const { return m_presses; }
    void note_press(InputDevice device, const std::string& name) { m_presses.push_back({device, name}); }

    InputDevice device_in_use() const { return m_device; }
    void set_device_in_use(InputDevice device) { m_device = device; }

    void press_key(const std::string& key);
    void release_key(const std::string& key);
    void press_button(const std::string& button);
    void release_button(const std::string& button);

    // Called at the start of each frame, before this frame's events.
    void begin_frame();

    // Hears every change of a key or button from now on; null stops it.
    void set_recorder(InputRecorder* recorder) { m_recorder = recorder; }
    InputRecorder* recorder() const { return m_recorder; }

private:
    InputRecorder* m_recorder = nullptr;
    std::set<std::string, std::less<>> m_keys_down, m_keys_held, m_buttons_down, m_buttons_held;
    std::vector<Press> m_presses;
    InputDevice m_device = InputDevice::pointer;
};

} // namespace engine
