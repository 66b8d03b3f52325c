#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels, RGBA, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Bumped when the pixels change, so a renderer re-uploads them.
    unsigned revision = 0;
};

// A picture as an image element shows it: the part `rect` (x, y, width,
// height in pixels from the top left) stretched over the element, and the
// pivot, in pixels within that part, that the picture is held by.
struct Sprite {
    std::shared_ptr<const Picture> picture;
    glm::ivec4 rect{0};
    Vec2 pivot{0.0f};
};

// A coloured rectangle, optionally showing a picture (from a file under
// assets/, or an override sprite made at run time).
class Image final : public Component {
public:
    static void describe(TypeBuilder<Image>& type);

    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string picture_file;
    // "rect", "rounded", "circle", or an icon drawn in the image's colour:
    // "heart", "coin", "kit".
    std::string shape = "rect";

    void set_override(Sprite sprite) { m_override = std::move(sprite); }
    const Sprite& override_sprite() const { return m_override; }

private:
    Sprite m_override;
};

} // namespace engine
