/*
 * Turns named operations, key presses and pad presses into changes of the engine's settings, and
 * writes the outcome back into the rows. A row's object name is the key throughout: it finds the
 * table entry, the action or the branch that handles it. Each change works on a copy of the
 * settings, hands it to the engine whole, then calls m_show_values(). update() moves the choice
 * and passes the chosen row on to m_step(), m_select_beside() or m_use(), but while m_waiting
 * holds an action it only runs m_listen(). start() has to come before any choosing, since it saves
 * the colours that m_select() puts back.
 */
#include "engine/settings/settings_screen.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

const TypeRegistration<SettingsScreen> registration("SettingsScreen");

namespace {

const Vec4 k_selected_color{0.95f, 0.65f, 0.2f, 0.95f};

// A stepped setting: where it lives, its range and its step.
struct Step {
    // Compared with the row's object name and with the argument of lower() and raise(), so a
    // rename here must be made in the scene too.
    const char* name;
    // A pointer to member, so m_step() and m_show_values() serve every entry with the same code.
    float Settings::*value;
    float low;
    float high;
};

// The limits in the table are whole multiples of this, so clamping to one of them stays on the
// grid.
constexpr float k_step = 0.1f;

const Step k_steps[] = {
    {"music_volume", &Settings::music_volume, 0.0f, 1.0f},
    {"sound_volume", &Settings::sound_volume, 0.0f, 1.0f},
    {"touch_size", &Settings::touch_size, Settings::k_min_touch_size, Settings::k_max_touch_size},
    {"touch_opacity", &Settings::touch_opacity, Settings::k_min_touch_opacity, 1.0f},
};

struct Toggle {
    const char* name;
    bool Settings::*value;
};

const Toggle k_toggles[] = {
    {"fullscreen", &Settings::fullscreen}, {"vsync", &Settings::vsync},     {"frame_counter", &Settings::frame_counter},
    {"key_hints", &Settings::key_hints},   {"shadows", &Settings::shadows},
};

// The one setting chosen from a list: stepped either way, and used, onward round the list.
constexpr std::string_view k_frame_cap_row = "frame_cap";
constexpr std::string_view k_reset_row = "reset_bindings";

std::string frame_cap_label(const std::string& cap) {
    if (cap == "display") return "DISPLAY";
    if (cap == "off") return "OFF";
    return cap + " FPS";
}

// The pointer is into the static table. Null means the name cannot be stepped, which update() uses
// to decide what left and right do.
const Step* step_named(std::string_view name) {
    for (const Step& s : k_steps)
        if (name == s.name) return &s;
    return nullptr;
}

const Toggle* toggle_named(std::string_view name) {
    for (const Toggle& t : k_toggles)
        if (name == t.name) return &t;
    return nullptr;
}

// The separator goes in only once something has been written, so "A" and "D" give "A, D"; an empty
// list gives "-" so that the row still shows something.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "-" : out;
}

} // namespace

void SettingsScreen::describe(TypeBuilder<SettingsScreen>& type) {
    type.field("panel", &SettingsScreen::panel)
        .field("rows", &SettingsScreen::rows)
        .op("open", &SettingsScreen::open)
        .op("close", &SettingsScreen::close)
        .op("lower", &SettingsScreen::lower)
        .op("raise", &SettingsScreen::raise)
        .op("toggle", &SettingsScreen::toggle)
        .op("rebind", &SettingsScreen::rebind)
        .op("reset_bindings", &SettingsScreen::reset_bindings);
}

// Built afresh on each call in child order, so an index is good only while the children stay as
// they are. The pointers are borrowed from `rows`; without it the list is empty.
std::vector<Object*> SettingsScreen::m_rows() const {
    std::vector<Object*> out;
    if (rows)
        for (const auto& r : rows->children()) out.push_back(r.get());
    return out;
}

void SettingsScreen::start() {
    if (!panel || !rows) {
        engine().log().warning(object().display_text() + ": SettingsScreen needs its \"panel\" and \"rows\"");
        return;
    }
    // Saved before any row is highlighted; taken later, the highlight itself would be stored as a
    // row's own colour.
    for (Object* r : m_rows()) {
        const Image* image = r->get<Image>();
        // A row without an Image still gets an entry, which keeps m_row_colors in step with the
        // row indices.
        m_row_colors.push_back(image ? image->color : Vec4(0.0f));
    }
    m_show_values();
}

bool SettingsScreen::is_open() const { return panel && panel->active_self(); }

void SettingsScreen::open() {
    if (!panel) return;
    panel->set_active(true);
    // An unfinished binding must not swallow the first press after opening.
    m_waiting.reset();
    m_select(0);
    m_show_values();
}

void SettingsScreen::close() {
    if (panel) panel->set_active(false);
    m_waiting.reset();
}

void SettingsScreen::lower(std::string setting) { m_step(setting, -1); }

void SettingsScreen::raise(std::string setting) { m_step(setting, +1); }

// Selects the row first, so pointer use moves the keyboard's choice along with it. `direction` is
// -1 or +1.
void SettingsScreen::m_step(const std::string& setting, int direction) {
    m_select_named(setting);
    if (setting == k_frame_cap_row) {
        Settings s = engine().settings();
        const auto& caps = Settings::k_frame_caps;
        const auto n = static_cast<std::ptrdiff_t>(caps.size());
        // A cap that is not in the list gives `at` equal to n, from which up leads to index 1 and
        // down to index 3.
        const std::ptrdiff_t at = std::find(caps.begin(), caps.end(), s.frame_cap) - caps.begin();
        // The remainder of a negative number is negative in C++, hence the second + n: down from
        // index 0 gives -1, then 3, so "display" goes to "off".
        s.frame_cap = std::string(caps[static_cast<std::size_t>(((at + direction) % n + n) % n)]);
        engine().change_settings(s);
        m_show_values();
        return;
    }
    const Step* step = step_named(setting);
    if (!step) {
        engine().log().warning(object().display_text() + ": no setting \"" + setting + "\" to step");
        return;
    }
    Settings s = engine().settings();
    // Kept on the grid of steps, so repeated presses never drift.
    const float moved = std::round((s.*(step->value) + static_cast<float>(direction) * k_step) / k_step) * k_step;
    // Clamped after rounding: 0.73 raised becomes 0.83, rounds to 0.8 and stays, while a
    // touch_size of 1.4 raised becomes 1.5 and is brought back to 1.4.
    s.*(step->value) = std::clamp(moved, step->low, step->high);
    engine().change_settings(s);
    m_show_values();
}

void SettingsScreen::toggle(std::string setting) {
    // The cap has more than two states, so using it means one step onward; m_step() does the
    // selecting.
    if (setting == k_frame_cap_row) return m_step(setting, +1);
    m_select_named(setting);
    const Toggle* t = toggle_named(setting);
    if (!t) {
        engine().log().warning(object().display_text() + ": no setting \"" + setting + "\" to toggle");
        return;
    }
    Settings s = engine().settings();
    s.*(t->value) = !(s.*(t->value));
    engine().change_settings(s);
    m_show_values();
}

void SettingsScreen::rebind(std::string action) {
    m_select_named(action);
    // An unknown name leaves this empty, which also ends a wait begun for another action.
    m_waiting = action_named(action);
    m_asked_in_frame = engine().time().frame_count;
    if (!m_waiting) engine().log().warning(object().display_text() + ": no action \"" + action + "\" to bind");
    // Puts the prompt in the waiting row and gives the row that waited before its bindings back.
    m_show_values();
}

void SettingsScreen::reset_bindings() {
    Settings s = engine().settings();
    s.bindings = Bindings::defaults();
    // Cleared before the values are shown, or a waiting row would keep its prompt.
    m_waiting.reset();
    engine().change_settings(s);
    m_select_named(k_reset_row);
    m_show_values();
}

void SettingsScreen::update() {
    if (!is_open()) return;
    Input& input = engine().input();
    // Comes before every other key, so that Escape cancels the binding instead of closing the
    // screen, and arrows can be bound.
    if (m_waiting) {
        m_listen();
        return;
    }
    if (input.take_key_down("Escape")) {
        close();
        return;
    }
    const std::vector<Object*> all = m_rows();
    if (all.empty()) return;
    const int count = static_cast<int>(all.size());
    // Taken once and kept, because Shift then decides which of the two moves below it means.
    const bool tab = input.take_key_down("Tab");
    const bool back_tab = tab && (input.key_held("Left Shift") || input.key_held("Right Shift"));
    if (input.take_button_down("Down") || (tab && !back_tab)) m_select((m_selected + 1) % count);
    // Adding count keeps the sum from going negative: with 5 rows, up from row 0 gives 4 % 5, the
    // last row.
    if (input.take_button_down("Up") || back_tab) m_select((m_selected + count - 1) % count);
    // Read after the moves above, so left, right and use act on the newly chosen row. The clamp
    // covers a row list that has become shorter since the choice was made.
    const Object& row = *all[static_cast<std::size_t>(std::clamp(m_selected, 0, count - 1))];
    if (step_named(row.name()) || row.name() == k_frame_cap_row) {
        if (input.take_button_down("Left")) m_step(row.name(), -1);
        if (input.take_button_down("Right")) m_step(row.name(), +1);
    } else {
        // A row with nothing to step: left and right cross to the other column.
        if (input.take_button_down("Left")) m_select_beside(row, -1.0f);
        if (input.take_button_down("Right")) m_select_beside(row, +1.0f);
    }
    // Taken outside the condition: inside it, a jump press in the same frame would skip the call
    // and leave Return for the scene.
    const bool use = input.take_key_down("Return");
    if (input.take_button_down("Jump") || use) m_use(row);
}

// Toggles and the cap go through toggle(), actions through rebind(). A name that matches no branch
// does nothing.
void SettingsScreen::m_use(const Object& row) {
    if (toggle_named(row.name()) || row.name() == k_frame_cap_row)
        toggle(row.name());
    else if (action_named(row.name()))
        rebind(row.name());
    else if (row.name() == k_reset_row)
        reset_bindings();
    else if (row.name() == "back")
        close();
}

void SettingsScreen::m_listen() {
    Input& input = engine().input();
    // Asked in frame 100, it first listens in frame 101.
    if (engine().time().frame_count <= m_asked_in_frame || input.presses().empty()) return;
    // Only the first press of the frame counts. It is copied because the input is changed below
    // while the name is still needed.
    const Input::Press press = input.presses().front();
    // Keys that is_window_key() claims are neither bound nor taken, and the wait goes on.
    if (press.device == InputDevice::keyboard && is_window_key(press.name)) return;
    // Taken whatever the first press was, so an Escape arriving in the same frame as another press
    // does not reach the scene as well.
    input.take_key_down("Escape");
    if (press.device == InputDevice::keyboard && press.name == "Escape") {
        m_waiting.reset();
        m_show_values();
        return;
    }
    // The press binds, and does nothing else this frame.
    input.take_key_down(press.name);
    // The pressed key may already work one of these buttons; left untaken, it would also move or
    // jump.
    for (const char* b : {"Left", "Right", "Up", "Down", "Jump"}) input.take_button_down(b);
    Settings s = engine().settings();
    if (press.device == InputDevice::gamepad)
        s.bindings.bind_pad_button(*m_waiting, press.name);
    else
        s.bindings.bind_key(*m_waiting, press.name);
    // Cleared only after the bind above has read it, and before the values are shown, so the row
    // lists its new keys instead of the prompt.
    m_waiting.reset();
    engine().change_settings(s);
    m_show_values();
}

// Repaints every row, which also clears the old highlight. Rows beyond the colours saved by
// start() are not painted, though m_selected may still point at them.
void SettingsScreen::m_select(int row) {
    const std::vector<Object*> all = m_rows();
    m_selected = row;
    for (std::size_t i = 0; i < all.size() && i < m_row_colors.size(); ++i)
        if (Image* image = all[i]->get<Image>())
            image->color = static_cast<int>(i) == m_selected ? k_selected_color : m_row_colors[i];
}

// With no row of that name the choice stays where it was.
void SettingsScreen::m_select_named(std::string_view row) {
    const std::vector<Object*> all = m_rows();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->name() == row) m_select(static_cast<int>(i));
}

void SettingsScreen::m_select_beside(const Object& row, float side) {
    const UiRect* from = row.get<UiRect>();
    if (!from) return;
    const std::vector<Object*> all = m_rows();
    int best = -1;
    float best_distance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const UiRect* r = all[i]->get<UiRect>();
        // Multiplying by `side` lets one test serve both directions: looking left from x 300, a
        // row at 100 gives -200 * -1 = 200 and is kept. Rows in the same column give 0 and drop
        // out.
        if (!r || (r->position.x - from->position.x) * side <= 0.0f) continue;
        const float distance = std::abs(r->position.y - from->position.y);
        // Strictly less, so of two rows equally near the earlier child wins.
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) m_select(best);
}

// Rows without a "Value" child that has a Text are passed over, so "back" needs none.
void SettingsScreen::m_show_values() {
    const Settings& s = engine().settings();
    for (Object* r : m_rows()) {
        Object* value = r->find_child("Value");
        Text* text = value ? value->get<Text>() : nullptr;
        if (!text) continue;
        if (const Step* step = step_named(r->name())) {
            // Rounded, not cut off, so a float just below a whole percent does not show one too
            // low. A touch_size of 1.4 reads "140%".
            text->text = std::to_string(static_cast<int>(std::lround(s.*(step->value) * 100.0f))) + "%";
        } else if (r->name() == k_frame_cap_row) {
            text->text = frame_cap_label(s.frame_cap);
        } else if (const Toggle* t = toggle_named(r->name())) {
            text->text = s.*(t->value) ? "ON" : "OFF";
        } else if (const auto action = action_named(r->name())) {
            const std::size_t i = static_cast<std::size_t>(*action);
            // `action` holds a value here, so an empty m_waiting never compares equal.
            text->text = m_waiting == action
                             ? "press a key or button (Esc: cancel)"
                             : joined(s.bindings.keys[i]) + "   pad: " + joined(s.bindings.pad_buttons[i]);
        }
    }
}

} // namespace engine
