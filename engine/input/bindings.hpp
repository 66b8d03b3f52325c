#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a key or a gamepad button can be bound to. Each reaches the scene as
// a virtual button ("Left", "Right", "Up", "Down", "Jump", "Strike", "Sword",
// "Switch", "Medic", "Revive"), which an on-screen button may answer; pause
// as the back key "Escape", which the Escape key itself always is.
enum class InputAction { left, right, up, down, jump, pause, strike, sword, switch_, medic, revive };
inline constexpr std::size_t k_input_action_count = 11;

// "left" … "revive": the names the settings file and screen use.
std::string_view action_name(InputAction action);
std::optional<InputAction> action_named(std::string_view name);
// The virtual button an action presses; empty for pause, which is a key.
std::string_view action_button(InputAction action);
// F11 and F12 toggle fullscreen and take a screenshot whatever the bindings
// say, so no action may have them.
bool is_window_key(std::string_view key);

// Keys by their SDL key names ("Left", "A", "Space") and gamepad buttons by
// SDL's game-controller names ("a", "start", "dpleft"). A key or button
// belongs to one action at most.
struct Bindings {
    std::array<std::vector<std::string>, k_input_action_count> keys;
    std::array<std::vector<std::string>, k_input_action_count> pad_buttons;

    static Bindings defaults();

    std::optional<InputAction> action_of_key(std::string_view key) const;
    std::optional<InputAction> action_of_pad_button(std::string_view button) const;
    // `key` becomes the action's only key. An action it is taken from and
    // that is left with none gets this action's old first key, so a swap
    // never leaves an action unreachable.
    void bind_key(InputAction action, const std::string& key);
    void bind_pad_button(InputAction action, const std::string& button);

    bool operator==(const Bindings&) const = default;
};

} // namespace engine
