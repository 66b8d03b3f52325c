#pragma once

#include <functional>

namespace game {

// Adds a way back to a flag's initial value to the list `reset_game_flags`
// walks. Flags call it themselves.
void enlist_flag(std::function<void()> reset);

// A shared game flag: a class-level value for the whole run, read and written
// like the plain value it holds (`life_script::kena_hit = true`). Declaring
// one as `static inline Flag<bool> kena_hit{false};` is all it takes to
// enlist it with its initial value.
template <class T>
class Flag {
public:
    explicit Flag(T initial) : m_value(initial) {
        enlist_flag([this, initial] { m_value = initial; });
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
