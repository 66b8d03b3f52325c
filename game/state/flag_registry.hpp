#pragma once

#include <functional>
#include <vector>

namespace game {

// Every shared game flag enlists here with its initial value as the program
// starts, so a test can put them all back with one call.
class FlagRegistry {
public:
    static void enlist(std::function<void()> reset) { resets().push_back(std::move(reset)); }
    static void reset_all() {
        for (auto& reset : resets()) reset();
    }

private:
    // Function-local, so flags of any file may enlist first.
    static std::vector<std::function<void()>>& resets() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

// A shared game flag: a class-level value for the whole run, read and written
// like the plain value it holds (`life_script::kena_hit = true`). Declaring
// one as `static inline Flag<bool> kena_hit{false};` is all it takes to
// enlist it.
template <class T>
class Flag {
public:
    explicit Flag(T initial) : m_value(initial) {
        FlagRegistry::enlist([this, initial] { m_value = initial; });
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
