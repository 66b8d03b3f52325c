#pragma once

#include "engine/core/log.hpp"
#include "engine/core/url_opener.hpp"

namespace engine {

// Opens addresses with the platform's own opener; no shell is involved.
class SdlUrlOpener final : public UrlOpener {
public:
    explicit SdlUrlOpener(Log& log) : m_log(log) {}
    bool open(const std::string& url) override;

private:
    Log& m_log;
};

} // namespace engine
