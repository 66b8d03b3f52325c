#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/core/script.hpp"
#include "engine/input/bindings.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// The settings screen. Each row under `rows` is named after what it sets:
// "music_volume", "sound_volume", "touch_size" and "touch_opacity" step down
// and up, "frame_cap" steps round its choices, "fullscreen", "vsync",
// "frame_counter", "key_hints" and "shadows" toggle, an action ("left" …
// "revive") takes the next key or pad button pressed, "reset_bindings" puts
// every key and pad button back to its default, and "back" closes the
// screen. A row shows its value in its child "Value"; a row the pointer
// works becomes the chosen one, so the keys go on from there.
//
// Keyboard and gamepad: up and down (and Tab, Shift+Tab) choose a row, left
// and right step it or, where it has nothing to step, cross to the other
// column, Return or jump uses it, the back key closes the screen or cancels
// a binding. The screen takes the presses it answers from the scene, so it
// goes before the scripts that hear the back key and the jump button.
class SettingsScreen final : public Script {
public:
    static void describe(TypeBuilder<SettingsScreen>& type);

    ObjectRef panel;
    ObjectRef rows;

    void start() override;
    void update() override;

    void open();
    void close();
    void lower(std::string setting);
    void raise(std::string setting);
    void toggle(std::string setting);
    // The next key or pad button pressed is bound to `action`; Escape cancels.
    void rebind(std::string action);
    void reset_bindings();

    bool is_open() const;
    // The action waiting for its key, if any.
    std::optional<InputAction> waiting_for() const { return m_waiting; }

private:
    void m_step(const std::string& setting, int direction);
    void m_use(const Object& row);
    void m_listen();
    void m_select(int row);
    void m_select_named(std::string_view row);
    // The row in the next column that way (`side` -1 left, +1 right) nearest in height.
    void m_select_beside(const Object& row, float side);
    void m_show_values();
    std::vector<Object*> m_rows() const;

    std::optional<InputAction> m_waiting;
    // A binding listens from the frame after the one it was asked in, so the
    // press that asked is not taken for the key.
    long m_asked_in_frame = 0;
    int m_selected = 0;
    std::vector<Vec4> m_row_colors;
};

} // namespace engine
