#pragma once

#include "engine/net/image_decoder.hpp"

namespace engine {

// PNG and JPEG through SDL_image. The size in the file's header is checked
// before any pixels are allocated, so a small file claiming a huge picture
// costs nothing.
class SdlImageDecoder final : public ImageDecoder {
public:
    // Pictures wider or taller than this are refused.
    static constexpr int k_default_max_side = 2048;

    explicit SdlImageDecoder(int max_side = k_default_max_side);
    std::shared_ptr<const Picture> decode(std::span<const std::uint8_t> bytes, std::string& error) const override;

private:
    int m_max_side;
};

} // namespace engine
