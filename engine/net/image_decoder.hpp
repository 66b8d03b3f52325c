#pragma once

#include "engine/ui/image.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Turns downloaded bytes into pixels.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // PNG or JPEG bytes as RGBA pixels; null, with the reason in `error`, for
    // anything else. Safe to call from any thread.
    virtual std::shared_ptr<const Picture> decode(std::span<const std::uint8_t> bytes, std::string& error) const = 0;
};

} // namespace engine
