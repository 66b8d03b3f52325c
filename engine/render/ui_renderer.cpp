/*
 * Draws a laid-out UI frame as a series of blended quads, in the order of its element list, so
 * later elements cover earlier ones. Each element is broken into up to a handful of quads for its
 * picture, focus ring, title bar, text and joystick, and each quad picks a shader variant compiled
 * for just the features it uses. Scale, opacity, scissor and current program are kept in members
 * between calls, so draw resets them first and element sets its own before its first quad. Ending
 * the draw also ages the text and texture caches.
 */
#include "engine/render/ui_renderer.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/layout.hpp"
#include "engine/view/ui_layout.hpp"
#include "engine/view/ui_pointer.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const Vec4 k_focus_ring{1.0f, 0.95f, 0.55f, 1.0f};

// Local y points up, and the unit corners are stretched so the quad also covers the drop: with a
// height of 40 and a drop of 4, v_local.y runs from -4 to 40. The texture's v is flipped because a
// picture's first row belongs at the top. Texture coordinates spread over the drop as well, so a
// quad with a drop has to be untextured, as element sees to.
const char* const k_ui_vs = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
uniform mat3 u_xform;
uniform vec2 u_origin;
uniform vec2 u_size;
uniform vec2 u_screen;
uniform vec4 u_uv;
// How far the shadow a raised face stands on reaches below it: the quad takes it in.
uniform float u_drop;
out vec2 v_local;
out vec2 v_uv;
void main() {
    v_local = a_corner * (u_size + vec2(0.0, u_drop)) - vec2(0.0, u_drop);
    v_uv = u_uv.xy + vec2(a_corner.x, 1.0 - a_corner.y) * u_uv.zw;
    vec2 p = (u_xform * vec3(u_origin + v_local, 1.0)).xy;
    gl_Position = vec4(p / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// SHAPE is the integer value of UiRenderer::Shape, so reordering that enum means renumbering the
// branches here. A flat rectangle skips the distance and keeps d at -1, which the edge step turns
// into full cover. For other quads d is 0 on the edge, giving half cover there. A raised face's
// shadow fades over 1.5 times the drop: with a drop of 4 it goes from full at 3 units inside the
// moved shape to nothing at 3 units outside.
const char* const k_ui_fs = R"(#version 330 core
in vec2 v_local;
in vec2 v_uv;
uniform vec2 u_size;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform float u_radius;
// Element units per window pixel.
uniform float u_pixel;
uniform float u_drop;
// A label's rim colour, where its picture carries the rim too.
uniform vec4 u_rim;
out vec4 frag;

// How far `p` (from the middle of a box of `half_size`) lies outside the
// shape's edge; negative inside.
float edge_distance(vec2 p, vec2 half_size) {
#if SHAPE == 0
    vec2 q = abs(p) - half_size;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
#elif SHAPE == 1
    float r = min(u_radius, min(half_size.x, half_size.y));
    vec2 q = abs(p) - half_size + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
#elif SHAPE == 2 || SHAPE == 4
    return (length(p / max(half_size, vec2(1e-4))) - 1.0) * min(half_size.x, half_size.y);
#elif SHAPE == 5
    // A kit: a rounded case below a carrying handle, in a square box.
    float k = min(half_size.x, half_size.y);
    vec2 q = p / k;
    vec2 b = abs(q - vec2(0.0, -0.14)) - vec2(0.96, 0.8) + vec2(0.26);
    float case_edge = length(max(b, 0.0)) + min(max(b.x, b.y), 0.0) - 0.26;
    vec2 h = abs(q - vec2(0.0, 0.74)) - vec2(0.36, 0.18) + vec2(0.14);
    float handle = abs(length(max(h, 0.0)) + min(max(h.x, h.y), 0.0) - 0.14) - 0.07;
    return min(case_edge, handle) * k;
#else
    // A heart: the curve (x^2 + y^2 - 1)^3 = x^2 y^3, fitted to the box.
    vec2 q = p / max(half_size, vec2(1e-4)) * vec2(1.2, 1.16) + vec2(0.0, 0.1);
    float a = dot(q, q) - 1.0;
    return (a * a * a - q.x * q.x * q.y * q.y * q.y) * min(half_size.x, half_size.y);
#endif
}

// `top` laid over `under` as blending one after the other would.
vec4 over(vec4 top, vec4 under) {
    float a = top.a + under.a * (1.0 - top.a);
    return vec4((top.rgb * top.a + under.rgb * under.a * (1.0 - top.a)) / max(a, 1e-4), a);
}

void main() {
    vec4 c = u_color;
#if OUTLINE
    {
        // The letters' cover in red, the rim's with theirs in alpha.
        vec4 cover = texture(u_texture, v_uv);
        c = over(vec4(u_color.rgb, u_color.a * cover.r), vec4(u_rim.rgb, u_rim.a * cover.a));
    }
#elif TEXTURED
    c *= texture(u_texture, v_uv);
#endif
    vec2 half_size = u_size * 0.5;
    vec2 p = v_local - half_size;
    float d = -1.0;
#if SHAPE != 0 || RAISED
    d = edge_distance(p, half_size);
#endif
#if SHAPE == 4
    {
        // A coin: a bright face with a sunk ring, a darker milled rim and a shine.
        vec2 n = p / max(half_size, vec2(1e-4));
        float r = length(n);
        float rim = smoothstep(0.76, 0.8, r);
        float ring = smoothstep(0.56, 0.6, r) * (1.0 - smoothstep(0.64, 0.68, r));
        float shine = smoothstep(0.5, 0.0, length(n - vec2(-0.3, 0.35)));
        c.rgb *= (1.0 - 0.22 * rim) * (1.0 - 0.25 * ring);
        c.rgb = mix(c.rgb, vec3(1.0), 0.35 * shine * (1.0 - rim));
    }
#elif SHAPE == 3
    {
        vec2 n = p / max(half_size, vec2(1e-4)) * vec2(1.2, 1.16) + vec2(0.0, 0.1) - vec2(-0.45, 0.45);
        c.rgb = mix(c.rgb, vec3(1.0), 0.4 * smoothstep(0.35, 0.0, length(n)));
    }
#elif SHAPE == 5
    {
        // A white cross on the case, the case lit from the top left, darker at its rim.
        float k = min(half_size.x, half_size.y);
        vec2 q = (p / k - vec2(0.0, -0.14)) / 0.8;
        vec2 a = abs(q);
        float arm = max(min(a.x, a.y) - 0.17, max(a.x, a.y) - 0.6);
        float cross_cover = clamp(0.5 - arm * 0.8 * k / max(fwidth(arm * 0.8 * k), 1e-4), 0.0, 1.0);
        c.rgb *= 1.0 - 0.25 * smoothstep(-3.0 * u_pixel, -1.0 * u_pixel, d);
        c.rgb = mix(c.rgb, vec3(1.0, 0.97, 0.95), cross_cover);
        c.rgb = mix(c.rgb, vec3(1.0), 0.3 * smoothstep(0.6, 0.0, length(q - vec2(-0.55, 0.55))));
    }
#endif
#if RAISED
    // A button's face: shaded from a light top to a darker foot, with a darker rim.
    c.rgb *= mix(0.84, 1.14, v_local.y / max(u_size.y, 1e-4));
    c.rgb *= 1.0 - 0.3 * smoothstep(-3.0 * u_pixel, -1.0 * u_pixel, d);
#endif
    // Edges soften over about one pixel, whatever the scale.
    c.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
#if RAISED
    if (u_drop > 0.0) {
        // The soft shadow it stands on, its own shape moved down; it ends
        // where the face's box would have ended moved down as far.
        float shadow = edge_distance(p + vec2(0.0, u_drop), half_size);
        float cover = clamp(0.5 - shadow / (1.5 * u_drop), 0.0, 1.0) * step(v_local.y, u_size.y - u_drop);
        c = over(c, vec4(0.0, 0.0, 0.0, 0.32 * u_color.a * cover));
    }
#endif
    if (c.a <= 0.0) discard;
    frag = c;
}
)";

UiRenderer::Shape shape_named(const std::string& name) {
    using Shape = UiRenderer::Shape;
    // These are the names a scene may give an image; an empty or unknown one falls through to a
    // plain rectangle.
    if (name == "rounded") return Shape::Rounded;
    if (name == "circle") return Shape::Circle;
    if (name == "heart") return Shape::Heart;
    if (name == "coin") return Shape::Coin;
    if (name == "kit") return Shape::Kit;
    return Shape::Rect;
}

// Window pixels per unit of the element's own frame.
float unit_scale(const UiElement& e) {
    // The determinant is the area scale, so its root is a mean length scale that rotation and
    // mirroring leave alone. Stretching by 4 in x and 1 in y gives 2.
    return std::sqrt(std::abs(e.to_window[0][0] * e.to_window[1][1] - e.to_window[0][1] * e.to_window[1][0]));
}

// The part of its picture a sprite shows, as texture coordinates (offset, span).
Vec4 sprite_uv(const Sprite& sprite) {
    // The caller must have checked that the picture is set. In a 256 by 128 picture, the rectangle
    // (64, 32, 64, 32) becomes offset (0.25, 0.25) and span (0.25, 0.25).
    const Vec2 size(static_cast<float>(sprite.picture->width), static_cast<float>(sprite.picture->height));
    const Vec2 origin = Vec2(sprite.rect.x, sprite.rect.y) / size;
    const Vec2 span = Vec2(sprite.rect.z, sprite.rect.w) / size;
    return {origin, span};
}

// The fragment shader of one variant: its shape, the raised face and the
// texture lookup compiled in or out, so a plain panel or a label pays for
// no shape it is not.
std::string variant_source(UiRenderer::Shape shape, bool raised, bool textured, bool outline) {
    std::string s(k_ui_fs);
    // GLSL wants #version ahead of everything but comments and blank space, so the defines go in
    // right after that first line.
    const std::size_t line_end = s.find('\n') + 1;
    s.insert(line_end, "#define SHAPE " + std::to_string(static_cast<int>(shape)) + "\n#define RAISED " +
                           (raised ? "1" : "0") + "\n#define TEXTURED " + (textured ? "1" : "0") +
                           "\n#define OUTLINE " + (outline ? "1" : "0") + "\n");
    return s;
}

} // namespace

bool UiRenderer::init(std::string& error) {
    // The plain rectangle is the one variant that has to build, since use_variant falls back on
    // it. The others wait until a quad needs them, and a failure there does not stop the UI.
    if (!make_variant(variant_index(Shape::Rect, false, false, false), error)) return false;
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    m_vao = GlVertexArray(id);
    glBindVertexArray(id);
    glGenBuffers(1, &id);
    m_vbo = GlBuffer(id);
    glBindBuffer(GL_ARRAY_BUFFER, id);
    // Two triangles over the unit square, six corners to match the count in quad; the vertex
    // shader stretches them to each quad's size.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

int UiRenderer::variant_index(Shape shape, bool raised, bool textured, bool outline) {
    // Shape times 8, plus 4 for raised, 2 for textured and 1 for outline: a raised, untextured
    // shape of value 1 is 12. make_variant takes the index apart the same way, so both must change
    // together.
    return ((static_cast<int>(shape) * 2 + (raised ? 1 : 0)) * 2 + (textured ? 1 : 0)) * 2 + (outline ? 1 : 0);
}

bool UiRenderer::make_variant(int index, std::string& error) {
    const auto shape = static_cast<Shape>(index / 8);
    const bool raised = (index / 4) % 2 != 0;
    const bool textured = (index / 2) % 2 != 0;
    const bool outline = index % 2 != 0;
    const std::string fragment = variant_source(shape, raised, textured, outline);
    Variant& v = m_variants[static_cast<std::size_t>(index)];
    // On failure the program stays empty and the message is in error; use_variant checks the
    // program before using the slot.
    v.program = link_program(k_ui_vs, fragment.c_str(), error);
    if (!v.program) return false;
    const GLuint p = v.program.get();
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    // Listed in the field order of the uniform struct. A uniform compiled out of this variant gets
    // -1, which GL ignores when set, so quad can set most of them without asking which variant is
    // in use.
    v.u = {at("u_xform"),  at("u_origin"), at("u_size"),  at("u_screen"), at("u_color"),
           at("u_radius"), at("u_uv"),     at("u_pixel"), at("u_drop"),   at("u_rim")};
    return true;
}

void UiRenderer::use_variant(Shape shape, bool raised, bool textured, bool outline) {
    const int index = variant_index(shape, raised, textured, outline);
    Variant* v = &m_variants[static_cast<std::size_t>(index)];
    // The failed flag keeps a variant that would not build from being compiled again for every
    // quad.
    if (!v->program && !v->failed) {
        std::string error;
        v->failed = !make_variant(index, error);
    }
    // The plain panel stands in for a variant the driver would not build.
    if (!v->program) v = &m_variants[static_cast<std::size_t>(variant_index(Shape::Rect, false, false, false))];
    // Compared by program rather than by index, so several failed variants sharing the plain one
    // cause no switch between them.
    if (v->program.get() == m_program_in_use) return;
    m_program_in_use = v->program.get();
    m_u = v->u;
    glUseProgram(m_program_in_use);
    // Uniform values belong to a program, so the window size is sent again at each switch.
    glUniform2fv(m_u.screen, 1, glm::value_ptr(m_window_size));
}

void UiRenderer::set_clip(const UiFrame& frame, int clip) {
    // Neighbouring elements often share a clip, and this skips the repeated GL calls. A negative
    // index means unclipped.
    if (clip == m_clip) return;
    m_clip = clip;
    if (clip < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const UiClip& c = frame.clips[static_cast<std::size_t>(clip)];
    glEnable(GL_SCISSOR_TEST);
    // Rounded outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes x 10 and width
    // 11. An inverted clip is held to size 0, because glScissor rejects negative sizes and would
    // leave the former box in force.
    const Vec2 lo = glm::floor(c.min), hi = glm::ceil(c.max);
    glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y), static_cast<GLsizei>(std::max(0.0f, hi.x - lo.x)),
              static_cast<GLsizei>(std::max(0.0f, hi.y - lo.y)));
}

void UiRenderer::quad(const glm::mat3& to_window, const Quad& q) {
    const Vec4 color(Vec3(q.color), q.color.a * m_alpha);
    // The rim's own alpha picks the variant, before the element's opacity is applied. Letters with
    // no opacity are still drawn if their rim shows.
    const bool outline = q.rim.a > 0.0f;
    const Vec4 rim(Vec3(q.rim), q.rim.a * m_alpha);
    if ((color.a <= 0.0f && rim.a <= 0.0f) || q.size.x <= 0.0f || q.size.y <= 0.0f) return;
    use_variant(q.shape, q.raised, q.texture != 0, outline);
    glUniformMatrix3fv(m_u.xform, 1, GL_FALSE, glm::value_ptr(to_window));
    glUniform2fv(m_u.origin, 1, glm::value_ptr(q.origin));
    glUniform2fv(m_u.size, 1, glm::value_ptr(q.size));
    glUniform4fv(m_u.color, 1, glm::value_ptr(color));
    glUniform1f(m_u.radius, q.radius);
    glUniform4fv(m_u.uv, 1, glm::value_ptr(q.uv));
    glUniform1f(m_u.pixel, m_pixel);
    glUniform1f(m_u.drop, q.drop);
    if (outline) glUniform4fv(m_u.rim, 1, glm::value_ptr(rim));
    // Texture unit 0 was made active in draw, and a sampler that is not set reads unit 0.
    if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++m_draw_calls;
}

void UiRenderer::text(const UiElement& e, float unit, Vec2 origin, Vec2 size, const std::string& s, float font_size,
                      bool bold, const std::string& align, const Vec4& color, const Vec4& rim, float outline) {
    // The label is rasterised in window pixels and then placed in element units, so the wrap width
    // and rim are multiplied by unit here and the finished size is divided by it below. That makes
    // a unit above zero a precondition, which element checks.
    const int px = static_cast<int>(std::lround(font_size * e.pixel_scale));
    const TextCache::Align a = align == "left"    ? TextCache::Align::Left
                               : align == "right" ? TextCache::Align::Right
                                                  : TextCache::Align::Center;
    const int rim_pixels = rim.a > 0.0f ? static_cast<int>(std::lround(outline * unit)) : 0;
    const TextCache::Label* label = m_text.get(s, px, bold, static_cast<int>(size.x * unit), a, rim_pixels);
    if (!label) return;
    // Placed by its letters; a rim reaches past them on every side.
    const float reach = static_cast<float>(label->rim) / unit;
    Quad q;
    // The size of the letters alone, for aligning. A label of 110 by 50 pixels with a rim of 5, at
    // unit 2, has letters of 50 by 20 units; the rim's 2.5 units a side are added back after
    // placing, for a quad of 55 by 25.
    q.size = Vec2(static_cast<float>(label->width), static_cast<float>(label->height)) / unit - Vec2(2.0f * reach);
    // Centred vertically whatever the alignment, so text taller than its box spills equally above
    // and below.
    q.origin.y = origin.y + (size.y - q.size.y) * 0.5f;
    q.origin.x = a == TextCache::Align::Left    ? origin.x
                 : a == TextCache::Align::Right ? origin.x + size.x - q.size.x
                                                : origin.x + (size.x - q.size.x) * 0.5f;
    q.origin -= Vec2(reach);
    q.size += Vec2(2.0f * reach);
    q.color = color;
    q.texture = label->texture;
    // Only a label that carries a rim may use the outline variant, which reads the letters from
    // red; in a plain label red is not the cover.
    if (label->rim > 0) q.rim = rim;
    quad(e.to_window, q);
}

void UiRenderer::element(const UiFrame& frame, const UiElement& e, const UiPointer& pointer) {
    const Object& o = *e.object;
    const float unit = unit_scale(e);
    // An element scaled down to nothing has no visible area, and the divisions by unit below would
    // blow up.
    if (unit <= 1e-6f) return;
    m_alpha = e.alpha;
    set_clip(frame, e.clip);
    const Button* button = o.get<Button>();
    const Joystick* joystick = o.get<Joystick>();
    // Lengths of this kind are meant in scaled window pixels and divided by unit to undo the
    // element's own scale. With pixel_scale 2 and unit 3 the corner is 12 units, or 36 window
    // pixels.
    const float corner = 18.0f * e.pixel_scale / unit;

    m_pixel = 1.0f / unit;
    if (const Image* image = o.get<Image>(); image && image->enabled()) {
        Quad q;
        q.size = e.size;
        q.color = image->color;
        bool pressed = false;
        // A button component that is switched off leaves the image its own colour; the disabled
        // tint below comes from the pointer's look instead.
        if (button && button->enabled()) {
            switch (pointer.look(frame, *button)) {
            case UiPointer::Look::Normal:
                q.color *= button->normal_color;
                break;
            case UiPointer::Look::Hover:
                q.color *= button->hover_color;
                break;
            case UiPointer::Look::Pressed:
                q.color *= button->pressed_color;
                pressed = true;
                break;
            case UiPointer::Look::Disabled:
                q.color *= button->disabled_color;
                break;
            }
        }
        // A sprite set at run time wins over the picture file. If either yields texture 0, the
        // quad is drawn in its colour alone.
        if (const Sprite& sprite = image->override_sprite(); sprite.picture) {
            q.texture = m_textures.picture(sprite.picture);
            q.uv = sprite_uv(sprite);
        } else if (!image->picture_file.empty())
            q.texture = m_textures.file(image->picture_file, false);
        q.shape = shape_named(image->shape);
        q.radius = corner;
        // Every button stands on a soft shadow, drawn with its face, and sinks onto it while pressed.
        const bool raised = button && button->enabled() && !q.texture;
        const float lift = 4.0f * e.pixel_scale / unit;
        if (raised) {
            q.raised = true;
            if (pressed)
                q.origin.y -= 0.75f * lift;
            else
                q.drop = lift;
        }
        if (button && button->focus_shown) {
            // A plain ring around it (hiding the shadow) and a lift of its colour, readable on any background.
            const float ring = 4.0f * e.pixel_scale / unit;
            // Drawn first and 2 rings larger on every side, so the button covers its middle and
            // leaves a band of 8 scaled pixels. It starts from q.origin and so follows a pressed
            // button down.
            quad(e.to_window,
                 {q.origin - Vec2(2.0f * ring), e.size + Vec2(4.0f * ring), k_focus_ring, 0, q.shape, corner + ring});
            // Alpha is raised to at least 0.9, or the ring's filled middle would show through a
            // faint button.
            q.color = Vec4(glm::mix(Vec3(q.color), Vec3(1.0f), 0.25f), std::max(q.color.a, 0.9f));
            q.drop = 0.0f;
        }
        quad(e.to_window, q);
    } else if (joystick && joystick->enabled()) {
        // The joystick's base disc, drawn only when no enabled image supplies a background; its
        // knob comes last, over any text.
        quad(e.to_window, {Vec2(0.0f), e.size, Vec4(1.0f, 1.0f, 1.0f, 0.22f), 0, Shape::Circle, 0.0f});
    }

    if (const Window* w = o.get<Window>(); w && w->enabled()) {
        // The bar hangs from the top edge, y being up, and is no taller than the element: a bar of
        // 50 on an element 30 high fills it.
        const float bar = std::min(e.size.y, w->bar_height * e.pixel_scale / unit);
        const Vec2 origin(0.0f, e.size.y - bar);
        quad(e.to_window, {origin, Vec2(e.size.x, bar), w->bar_color, 0, Shape::Rounded, corner});
        if (!w->title.empty())
            text(e, unit, origin, Vec2(e.size.x, bar), w->title, w->title_size, true, "center", w->title_color,
                 Vec4(0.0f), 0.0f);
    }

    // The outline width goes to element units here and back to pixels in text, so the rim follows
    // pixel_scale and not the element's own scale.
    if (const Text* t = o.get<Text>(); t && t->enabled() && !t->text.empty())
        text(e, unit, Vec2(0.0f), e.size, t->text, t->font_size, t->bold, t->align, t->color, t->outline,
             t->outline_width * e.pixel_scale / unit);

    if (joystick && joystick->enabled()) {
        // On a 200 by 100 element the knob is 45 across. It moves from the centre by the stick's
        // direction times its range, converted to element units.
        const float knob = 0.45f * std::min(e.size.x, e.size.y);
        const Vec2 travel = joystick->direction() * (joystick->range * e.pixel_scale / unit);
        const Vec2 centre = e.size * 0.5f + travel;
        quad(e.to_window,
             {centre - Vec2(knob * 0.5f), Vec2(knob), Vec4(1.0f, 1.0f, 1.0f, 0.7f), 0, Shape::Circle, 0.0f});
    }
}

void UiRenderer::draw(const UiFrame& frame, const UiPointer& pointer) {
    m_draw_calls = 0;
    // Neither a clip index nor the -1 for unclipped, so the first element sets the scissor state
    // whatever was left enabled before.
    m_clip = -2;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that cover adds up in the target: half cover over half cover
    // gives 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Other passes may have bound their own program since the last frame. Forgetting ours makes
    // the first quad bind again and send this frame's window size.
    m_program_in_use = 0;
    m_window_size = frame.window_size;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vao.get());
    for (const UiElement& e : frame.elements) element(frame, e, pointer);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Both caches count frames here and may free textures, so this comes after the last quad, and
    // draw should run once a frame for their ages to mean frames.
    m_text.end_frame();
    m_textures.end_frame();
}

} // namespace engine
