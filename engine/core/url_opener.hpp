#pragma once

#include "engine/core/log.hpp"

#include <string>
#include <vector>

namespace engine {

// Opens an address in the device's browser or store.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the platform could not open it.
    virtual bool open(const std::string& url) = 0;
};

// No browser (headless runs, tests): the address goes to the log and is kept.
class LoggedUrlOpener final : public UrlOpener {
public:
    explicit LoggedUrlOpener(Log& log) : m_log(log) {}
    bool open(const std::string& url) override {
        m_log.message("Open URL: " + url);
        m_opened.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return m_opened; }

private:
    Log& m_log;
    std::vector<std::string> m_opened;
};

} // namespace engine
