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

// A coloured rectangle, optionally showing a picture (from a file under
// assets/, or an override made at run time).
class Image final : public Component {
public:
    static void describe(TypeBuilder<Image>& type);

    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string picture_file;
    // "rect", "rounded" or "circle".
    std::string shape = "rect";

    void set_override(std::shared_ptr<const Picture> p) { m_override = std::move(p); }
    const std::shared_ptr<const Picture>& override_picture() const { return m_override; }

private:
    std::shared_ptr<const Picture> m_override;
};

} // namespace engine
