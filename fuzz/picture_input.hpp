#pragma once

#include "engine/net/sdl_image_decoder.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// One input: downloaded bytes as the download code decodes them. A picture
// that comes back is within the size limit and holds all its pixels; aborts
// otherwise, as a sanitizer would. Returns "" for a picture, else the reason.
inline std::string decode_picture_bytes(std::span<const std::uint8_t> bytes) {
    static const engine::SdlImageDecoder decoder;
    std::string error;
    const auto picture = decoder.decode(bytes, error);
    if (!picture) {
        if (error.empty()) __builtin_trap();
        return error;
    }
    const int max = engine::SdlImageDecoder::k_default_max_side;
    if (picture->width <= 0 || picture->height <= 0 || picture->width > max || picture->height > max ||
        picture->rgba.size() !=
            static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4)
        __builtin_trap();
    return {};
}

} // namespace fuzz
