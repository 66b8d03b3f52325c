#pragma once

#include <functional>
#include <string>
#include <type_traits>

namespace game {

// What a flag's declaration says of it, for the map of flags (docs/flags.md):
// its name as code cites it ("life_script::kena_hit") and one line on what it
// means, who raises or sets it and when it is lowered.
struct FlagNote {
    const char* name;
    const char* meaning;
};

// One enlisted flag: its note, type and initial value as text, and a way back
// to that value for `reset_game_flags`.
struct FlagRecord {
    FlagNote note;
    const char* type;
    std::string initial;
    std::function<void()> reset;
};

// Adds a flag to the list `reset_game_flags` and the flag map walk. Flags
// call it themselves.
void enlist_flag(FlagRecord record);

// A shared game flag: a class-level value for the whole run, read and written
// like the plain value it holds (`life_script::kena_hit = true`). Declaring
// one with its initial value and its note is all it takes to enlist it:
//     static inline Flag<bool> kena_hit{false, {"life_script::kena_hit", "Request: ..."}};
template <class T>
class Flag {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int>, "flags are bools or 32-bit integers");

public:
    Flag(T initial, FlagNote note) : m_value(initial) {
        std::string text;
        if constexpr (std::is_same_v<T, bool>)
            text = initial ? "true" : "false";
        else
            text = std::to_string(initial);
        enlist_flag(
            {note, std::is_same_v<T, bool> ? "bool" : "int", std::move(text), [this, initial] { m_value = initial; }});
    }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

    // Plain use reaches the value itself, so code that takes a `bool&` or an
    // `int&` takes a flag too.
    operator T&() { return m_value; }
    operator const T&() const { return m_value; }
    // Assignments never look through the conversion above, so they are here.
    Flag& operator=(T value) {
        m_value = value;
        return *this;
    }
    Flag& operator+=(T amount) {
        m_value += amount;
        return *this;
    }
    Flag& operator-=(T amount) {
        m_value -= amount;
        return *this;
    }

private:
    T m_value;
};

} // namespace game
