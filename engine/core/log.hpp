#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine log. The most recent entries are kept so tests can read what was
// said; a long run drops the oldest one by one, so memory stays flat however
// often a message repeats. Echoing to the terminal is the caller's choice (the
// headless runner prints it), and the echo misses nothing.
class Log {
public:
    static constexpr std::size_t k_max_entries = 10000;

    void message(std::string_view text) { add(LogLevel::Message, text); }
    void warning(std::string_view text) { add(LogLevel::Warning, text); }
    void error(std::string_view text) { add(LogLevel::Error, text); }

    const std::deque<LogEntry>& entries() const { return m_entries; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { m_entries.clear(); }
    void set_echo(bool echo) { m_echo = echo; }

private:
    void add(LogLevel level, std::string_view text);

    std::deque<LogEntry> m_entries;
    bool m_echo = false;
};

} // namespace engine
