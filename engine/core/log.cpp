/*
 * Keeps log entries in a bounded queue, optionally echoes them, and searches them by
 * case-sensitive substring.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {

bool Log::contains(std::string_view text) const {
    for (const auto& e : m_entries)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts entries, not occurrences: an entry holding the text twice adds one.
int Log::count(std::string_view text) const {
    int n = 0;
    for (const auto& e : m_entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

void Log::add(LogLevel level, std::string_view text) {
    // Dropping before adding keeps the queue within its limit.
    if (m_entries.size() >= k_max_entries) m_entries.pop_front();
    m_entries.push_back({level, std::string(text)});
    if (m_echo) {
        const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
        std::FILE* out = level == LogLevel::Message ? stdout : stderr;
        // A string_view need not end in a null character, so the length is passed along.
        std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        std::fflush(out);
    }
}

} // namespace engine
