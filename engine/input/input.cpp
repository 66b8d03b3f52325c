/*
 * Tracks held names and this frame's presses separately, passing real changes to the recorder if
 * one is set.
 */
#include "engine/input/input.hpp"

#include "engine/input/input_recorder.hpp"

namespace engine {

void Input::press_key(const std::string& key) {
    // A repeated press of a held key stops here, so it neither counts as down again nor reaches
    // the recorder.
    if (!m_keys_held.insert(key).second) return;
    m_keys_down.insert(key);
    if (m_recorder) m_recorder->key(key, true);
}

void Input::release_key(const std::string& key) {
    if (m_keys_held.erase(key) && m_recorder) m_recorder->key(key, false);
}

void Input::press_button(const std::string& button) {
    if (!m_buttons_held.insert(button).second) return;
    m_buttons_down.insert(button);
    if (m_recorder) m_recorder->button(button, true);
}

void Input::release_button(const std::string& button) {
    if (m_buttons_held.erase(button) && m_recorder) m_recorder->button(button, false);
}

void Input::begin_frame() {
    // Held sets survive the frame; only a release empties them.
    m_keys_down.clear();
    m_buttons_down.clear();
    m_presses.clear();
}

} // namespace engine
