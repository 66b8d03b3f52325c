#pragma once

#include "engine/core/math.hpp"
#include "engine/render/gl_handles.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/render/texture_cache.hpp"

#include <array>
#include <string>

namespace engine {

struct UiFrame;
struct UiElement;
class UiPointer;

// The screen-space pass: for every laid-out element, in order, its image
// (tinted by its button's look), window title bar, text and joystick knob,
// clipped by the scroll views around it.
class UiRenderer {
public:
    UiRenderer(TextureCache& textures, TextCache& text) : m_textures(textures), m_text(text) {}
    bool init(std::string& error);
    void draw(const UiFrame& frame, const UiPointer& pointer);
    int draw_calls() const { return m_draw_calls; }

    // Image shapes by the names scene files give them.
    enum class Shape { Rect = 0, Rounded = 1, Circle = 2, Heart = 3, Coin = 4, Kit = 5 };

private:
    struct Quad {
        Vec2 origin{0.0f};
        Vec2 size{0.0f};
        Vec4 color{1.0f};
        GLuint texture = 0;
        Shape shape = Shape::Rect;
        float radius = 0.0f;
        // Texture coordinates shown: offset and span.
        Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
        bool raised = false;
        // How far a raised face's shadow reaches below it; 0 for none.
        float drop = 0.0f;
        // A label's rim colour, for a label whose picture carries its rim.
        Vec4 rim{0.0f};
    };

    void element(const UiFrame& frame, const UiElement& e, const UiPointer& pointer);
    // A label, with a rim `outline` element units wide around it where the rim's colour shows.
    void text(const UiElement& e, float unit, Vec2 origin, Vec2 size, const std::string& s, float font_size, bool bold,
              const std::string& align, const Vec4& color, const Vec4& rim, float outline);
    void quad(const glm::mat3& to_window, const Quad& q);
    void set_clip(const UiFrame& frame, int clip);
    static int variant_index(Shape shape, bool raised, bool textured, bool outline);
    bool make_variant(int index, std::string& error);
    // Makes the variant current, building it on first use.
    void use_variant(Shape shape, bool raised, bool textured, bool outline);

    TextureCache& m_textures;
    TextCache& m_text;
    GlVertexArray m_vao;
    GlBuffer m_vbo;
    int m_clip = -2;
    int m_draw_calls = 0;
    // The opacity of the element being drawn, from its canvas.
    float m_alpha = 1.0f;
    // Element units per window pixel of the element being drawn.
    float m_pixel = 1.0f;

    struct Uniforms {
        GLint xform, origin, size, screen, color, radius, uv, pixel, drop, rim;
    };
    // One program for each shape, raised or flat, textured or not, label or rim.
    struct Variant {
        GlProgram program;
        Uniforms u{};
        bool failed = false;
    };
    std::array<Variant, 6 * 2 * 2 * 2> m_variants;
    GLuint m_program_in_use = 0;
    Uniforms m_u{};
    Vec2 m_window_size{0.0f};
};

} // namespace engine
