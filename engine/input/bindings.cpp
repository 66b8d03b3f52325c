/*
 * Maps keys and gamepad buttons to input actions and back, and rebinds them. Everything is
 * positional: the enum's value indexes the name tables and both binding arrays, so all must keep
 * the enum's order. Key and pad calls share two helpers, one that searches the lists and one that
 * moves a name between them while keeping it with one action at most.
 */
#include "engine/input/bindings.hpp"

#include <algorithm>

namespace engine {

namespace {

constexpr std::array<std::string_view, k_input_action_count> k_names = {
    "left", "right", "up", "down", "jump", "pause", "strike", "sword", "switch", "medic", "revive"};
constexpr std::array<std::string_view, k_input_action_count> k_buttons = {
    "Left", "Right", "Up", "Down", "Jump", "", "Strike", "Sword", "Switch", "Medic", "Revive"};

using Lists = std::array<std::vector<std::string>, k_input_action_count>;

// Compares exactly, case included, and returns the first action in enum order whose list has the
// name; an unbound name gives nullopt.
std::optional<InputAction> action_holding(const Lists& lists, std::string_view name) {
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (std::find(lists[i].begin(), lists[i].end(), name) != lists[i].end()) return static_cast<InputAction>(i);
    return std::nullopt;
}

// With the defaults, binding jump to "P" empties pause's list, so pause gets "Space" and jump
// becomes {"P"}. Binding jump to "A" leaves left with "Left", so nothing is handed over and
// "Space" ends up unbound.
void bind(Lists& lists, InputAction action, const std::string& name) {
    std::vector<std::string>& own = lists[static_cast<std::size_t>(action)];
    const std::vector<std::string> old = own;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::vector<std::string>& other = lists[i];
        if (static_cast<InputAction>(i) == action || std::erase(other, name) == 0) continue;
        // The last test stops the name just taken from being handed straight back, which would
        // leave it with two actions.
        if (other.empty() && !old.empty() && old.front() != name) other.push_back(old.front());
    }
    // Replaces the whole list, so second keys go too: binding strike to "J" turns {"X", "J"} into
    // {"J"}.
    own = {name};
}

} // namespace

std::string_view action_name(InputAction action) { return k_names[static_cast<std::size_t>(action)]; }

std::string_view action_button(InputAction action) { return k_buttons[static_cast<std::size_t>(action)]; }

bool is_window_key(std::string_view key) { return key == "F11" || key == "F12"; }

std::optional<InputAction> action_named(std::string_view name) {
    const auto it = std::find(k_names.begin(), k_names.end(), name);
    if (it == k_names.end()) return std::nullopt;
    return static_cast<InputAction>(it - k_names.begin());
}

Bindings Bindings::defaults() {
    Bindings b;
    // The first entry of each list matters: it is the one bind() hands to an action left with
    // none.
    b.keys = {{{"Left", "A"},
               {"Right", "D"},
               {"Up", "W"},
               {"Down", "S"},
               {"Space"},
               {"P"},
               {"X", "J"},
               {"Q", "K"},
               {"E"},
               {"M"},
               {"R"}}};
    // South jumps, east backs out, west strikes, north draws the sword.
    b.pad_buttons = {{{"dpleft"},
                      {"dpright"},
                      {"dpup"},
                      {"dpdown"},
                      {"a"},
                      {"start", "back", "b"},
                      {"x"},
                      {"y"},
                      {"rightshoulder"},
                      {"leftshoulder"},
                      {"rightstick"}}};
    return b;
}

std::optional<InputAction> Bindings::action_of_key(std::string_view key) const { return action_holding(keys, key); }

std::optional<InputAction> Bindings::action_of_pad_button(std::string_view button) const {
    return action_holding(pad_buttons, button);
}

void Bindings::bind_key(InputAction action, const std::string& key) { bind(keys, action, key); }

void Bindings::bind_pad_button(InputAction action, const std::string& button) { bind(pad_buttons, action, button); }

} // namespace engine
