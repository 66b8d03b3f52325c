#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine log. Every entry is kept so tests can read what was said; echoing
// to the terminal is the caller's choice (the headless runner prints it).
class Log {
public:
    void message(std::string_view text) { add(LogLevel::Message, text); }
    void warning(std::string_view text) { add(LogLevel::Warning, text); }
    void error(std::string_view text) { add(LogLevel::Error, text); }

    const std::vector<LogEntry>& entries() const { return m_entries; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { m_entries.clear(); }
    void set_echo(bool echo) { m_echo = echo; }

private:
    void add(LogLevel level, std::string_view text);

    std::vector<LogEntry> m_entries;
    bool m_echo = false;
};

} // namespace engine
