#pragma once

#include <string>

namespace engine {

// Opens an address in the device's browser or store.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the platform could not open it.
    virtual bool open(const std::string& url) = 0;
};

} // namespace engine
