#include "engine/input/input.hpp"

namespace engine {

void Input::press_key(const std::string& key) {
    if (m_keys_held.insert(key).second) m_keys_down.insert(key);
}

void Input::release_key(const std::string& key) { m_keys_held.erase(key); }

void Input::press_button(const std::string& button) {
    if (m_buttons_held.insert(button).second) m_buttons_down.insert(button);
}

void Input::release_button(const std::string& button) { m_buttons_held.erase(button); }

void Input::begin_frame() {
    m_keys_down.clear();
    m_buttons_down.clear();
}

} // namespace engine
