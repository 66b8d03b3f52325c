#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <string>

namespace engine {

class Text final : public Component {
public:
    static void describe(TypeBuilder<Text>& type);

    std::string text;
    float font_size = 32.0f; // reference pixels
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string align = "center"; // "left", "center" or "right"
    bool bold = false;
    // A rim around each letter, `outline_width` reference pixels wide, in
    // this colour; none while its alpha is 0. Titles and logos read on any
    // background with one.
    Vec4 outline{0.0f};
    float outline_width = 3.0f;
};

} // namespace engine
