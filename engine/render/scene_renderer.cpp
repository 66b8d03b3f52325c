/*
 * Draws a scene with OpenGL in a fixed order: shadow map when it is due, opaque meshes nearest
 * first, sky, soft discs under casters, transparent meshes farthest first, particles. init builds
 * the programs, meshes and shadow target and must succeed before draw is called. Each draw walks
 * the object tree into m_items, which the shadow pass reads whole and the later passes read after
 * the view has culled it. m_frame holds what the items of one frame share, and use_variant uploads
 * it to a program the first time that program is used in the frame. m_program_in_use mirrors GL's
 * current program, so code that switches programs must update or reset it.
 */
#include "engine/render/scene_renderer.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/view/light.hpp"
#include "engine/view/mesh_renderer.hpp"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine {

namespace {

// Fog is measured along world z from the eye, not as a distance: with u_fog = (10, 30), an eye at
// z = -10 and a point at z = 10, v_fog is (10 + 10 - 10) / 20 = 0.5. An end at or before the start
// turns fog off and avoids dividing by zero. The push of 0.06 along the normal must stay below the
// 0.1 by which within_shadow_map widens its box.
const char* const k_mesh_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_proj;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform vec2 u_tiling;
uniform mat4 u_shadow_matrix;
uniform vec3 u_eye;
uniform vec2 u_fog;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_world;
out vec4 v_shadow;
// Fog grows with depth into the scene: linear in the position, so exact
// when interpolated; clamped per fragment.
out float v_fog;
void main() {
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv * u_tiling;
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_fog = u_fog.y > u_fog.x ? (world.z - u_eye.z - u_fog.x) / (u_fog.y - u_fog.x) : 0.0;
    // Pushed out along the normal a little, so a face does not shadow itself.
    v_shadow = u_shadow_matrix * vec4(world.xyz + normalize(v_normal) * 0.06, 1.0);
    gl_Position = u_view_proj * world;
}
)";

// This text needs the four macros that variant_source inserts. Patterns are laid out in world
// coordinates, on the plane the normal faces most, so they run on unbroken from one block to the
// next. Mode 1 returns before pattern, light and fog, so a disc needs just the colour's alpha and
// the uv. Fog is mixed in last and also reaches unlit surfaces, while a material's glow is added
// under u_lit alone.
const char* const k_mesh_fs = R"(#version 330 core
precision highp float;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_world;
in vec4 v_shadow;
in float v_fog;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform bool u_lit;
uniform int u_mode;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec4 u_edge;
uniform vec3 u_fog_color;
uniform float u_edge_top;
// No default precision for it in GLSL ES: given here, so the shader ports as it stands.
uniform highp sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
out vec4 frag;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), f.x), f.y);
}

// Mortar or seam lines of a grid of blocks `size` wide and high, every other
// row shifted by `shift` of a block: 0 on a line, 1 inside a block.
float blocks(vec2 p, vec2 size, float shift, out vec2 cell) {
    float row = floor(p.y / size.y);
    float x = p.x / size.x + shift * mod(row, 2.0);
    cell = vec2(floor(x), row);
    vec2 f = vec2(fract(x) * size.x, fract(p.y / size.y) * size.y);
    float d = min(min(f.x, size.x - f.x), min(f.y, size.y - f.y));
    return smoothstep(0.015, 0.045, d);
}

// The pattern of the surface at `p` (world units across the face): the
// colour it turns `base` into. Lava glows: its `glow` is light of its own.
vec3 pattern(vec3 base, vec2 p, out float glow) {
    glow = 0.0;
    vec2 cell;
#if MATERIAL == 0
    return base;
#elif MATERIAL == 1
    {
        float n = noise(p * 2.3);
        float pebble = step(0.86, hash(floor(p * 5.0)));
        return base * (0.8 + 0.3 * n) + vec3(0.08, 0.06, 0.04) * pebble;
    }
#elif MATERIAL == 2
    {
        float m = blocks(p, vec2(1.0, 0.5), 0.5, cell);
        float tone = 0.86 + 0.22 * hash(cell) + 0.08 * noise(p * 6.0);
        return base * mix(0.55, tone, m);
    }
#elif MATERIAL == 3
    {
        float ripple = sin(p.y * 7.0 + noise(p * vec2(0.7, 1.5)) * 5.0);
        return base * (0.93 + 0.06 * ripple + 0.05 * hash(floor(p * 12.0)));
    }
#elif MATERIAL == 4
    {
        float n = noise(p * 1.6);
        return mix(base * vec3(0.86, 0.9, 1.0), base, 0.55 + 0.45 * n);
    }
#elif MATERIAL == 5
    {
        float m = blocks(p, vec2(2.5, 0.4), 0.37, cell);
        float grain = sin((p.x + hash(cell) * 9.0) * 2.0 + noise(vec2(p.x * 0.8, p.y * 14.0)) * 3.0);
        return base * mix(0.5, 0.9 + 0.12 * grain + 0.12 * hash(cell.yx), m);
    }
#elif MATERIAL == 6
    {
        float m = blocks(p, vec2(1.5, 1.0), 0.0, cell);
        vec2 f = fract(p / vec2(1.5, 1.0)) * vec2(1.5, 1.0);
        vec2 corner = min(f, vec2(1.5, 1.0) - f);
        float rivet = 1.0 - smoothstep(0.03, 0.05, length(corner - vec2(0.12)));
        float brush = 0.94 + 0.06 * noise(vec2(p.x * 30.0, p.y * 0.7));
        return base * mix(0.6, brush, m) + vec3(0.25) * rivet;
    }
#elif MATERIAL == 7
    {
        float n = noise(p * 1.3) * 0.65 + noise(p * 3.7) * 0.35;
        float crack = 1.0 - smoothstep(0.0, 0.07, abs(n - 0.5));
        glow = crack;
        return mix(base * 0.35, vec3(1.0, 0.55, 0.1), crack);
    }
#elif MATERIAL == 8
    {
        float n = noise(p * 1.4) * 0.65 + noise(p * 4.3) * 0.35;
        float crack = smoothstep(0.0, 0.035, abs(n - 0.5));
        return base * (0.72 + 0.45 * n) * mix(0.6, 1.0, crack);
    }
#endif
}

// How much of the sun reaches this point: two filtered taps of the shadow
// map, across the diagonal, for a soft edge at the cost a software renderer
// can bear.
float sunlight() {
    vec3 s = v_shadow.xyz / v_shadow.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    vec3 t = vec3(0.75 * u_shadow_texel, 0.75 * u_shadow_texel, 0.0);
    return 0.5 * (texture(u_shadow_map, s - t) + texture(u_shadow_map, s + t));
}

void main() {
    if (u_mode == 1) {
        // A soft disc: dark in the middle, gone at the rim.
        float r = length(v_uv - vec2(0.5)) * 2.0;
        frag = vec4(0.0, 0.0, 0.0, u_color.a * (1.0 - smoothstep(0.15, 1.0, r)));
        return;
    }
    vec4 c = u_color;
#if TEXTURED
    c *= texture(u_texture, v_uv);
    if (c.a < 0.02) discard;
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 an = abs(n);
    bool top = n.y > 0.7;
    vec2 p = top ? v_world.xz : (an.x > an.z ? v_world.zy : v_world.xy);
    float glow = 0.0;
    c.rgb = pattern(c.rgb, p, glow);
#if EDGE
    {
        // Grass stands in blades, snow hangs in rounded drifts.
        float x = v_world.x + v_world.z * 0.37;
        float lip = MATERIAL == 4 ? 0.2 + 0.08 * sin(x * 1.9) + 0.05 * sin(x * 4.7)
                                   : 0.12 + 0.18 * abs(fract(x * 3.1) - 0.5) * (1.0 + 0.5 * sin(x * 1.7));
        float edge = top ? 1.0 : 1.0 - smoothstep(lip - 0.015, lip + 0.015, (u_edge_top - v_world.y));
        float under = top ? 0.0 : 1.0 - smoothstep(lip, lip + 0.12, (u_edge_top - v_world.y));
        vec3 lip_color = u_edge.rgb * (0.93 + 0.07 * sin(x * 13.0));
        c.rgb = mix(c.rgb * (1.0 - 0.35 * under * (1.0 - edge)), lip_color, edge * u_edge.a);
    }
#endif
    if (u_lit) {
        float sun = max(dot(n, u_to_light), 0.0);
#if SHADOWED
        if (sun > 0.0) sun *= sunlight();
#endif
        float sky = 0.8 + 0.2 * n.y;
        c.rgb *= u_ambient * sky + u_light_color * sun;
        c.rgb += glow * vec3(1.0, 0.5, 0.1) * 0.6;
    }
    c.rgb = mix(c.rgb, u_fog_color, clamp(v_fog, 0.0, 1.0));
    frag = c;
}
)";

// Depth alone, as the sun sees the casters.
const char* const k_depth_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_view_proj;
uniform mat4 u_model;
void main() { gl_Position = u_view_proj * (u_model * vec4(a_position, 1.0)); }
)";

// The body is empty because the rasteriser writes depth by itself and the shadow target has no
// colour buffer to fill.
const char* const k_depth_fs = R"(#version 330 core
void main() {}
)";

// Needs no vertex data: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole view. With z equal to w its depth is exactly 1, the value a cleared depth
// buffer holds, which is why draw_sky switches the test to GL_LEQUAL.
const char* const k_sky_vs = R"(#version 330 core
out float v_height;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_height = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient follows the height on the target, 0 at the bottom edge and 1 at the top. No camera
// matrix enters, so tilting the camera does not move the horizon colour.
const char* const k_sky_fs = R"(#version 330 core
in float v_height;
uniform vec4 u_top;
uniform vec4 u_horizon;
out vec4 frag;
void main() { frag = mix(u_horizon, u_top, smoothstep(0.0, 1.0, v_height)); }
)";

// The fragment shader of one variant: its material's pattern, the top edge,
// the shadow lookup and the texture compiled in or out, so a plain block
// pays for none (a software renderer runs both sides of an if).
std::string variant_source(const char* source, int material, bool edge, bool shadowed, bool textured) {
    std::string s(source);
    // GLSL wants #version ahead of everything but comments and blank space, so the defines go in
    // after the first newline. The source must therefore carry #version on its very first line.
    const std::size_t line_end = s.find('\n') + 1;
    s.insert(line_end, "#define MATERIAL " + std::to_string(material) + "\n#define EDGE " + (edge ? "1" : "0") +
                           "\n#define SHADOWED " + (shadowed ? "1" : "0") + "\n#define TEXTURED " +
                           (textured ? "1" : "0") + "\n");
    return s;
}

// Takes the six clip planes straight from the matrix: row 3 plus or minus row 0, 1 or 2, so i = 0
// is x >= -w and i = 1 is x <= w. The planes are not normalised because just the sign of the
// result counts.
bool outside_frustum(const glm::mat4& m, const Vec3& lo, const Vec3& hi) {
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = (i % 2) ? -1.0f : 1.0f;
        const Vec4 plane(m[0][3] + sign * m[0][row], m[1][3] + sign * m[1][row], m[2][3] + sign * m[2][row],
                         m[3][3] + sign * m[3][row]);
        // The corner that lies farthest along the plane's normal. If even that one is behind the
        // plane, the whole box is.
        const Vec3 p(plane.x >= 0 ? hi.x : lo.x, plane.y >= 0 ? hi.y : lo.y, plane.z >= 0 ? hi.z : lo.z);
        if (glm::dot(Vec3(plane), p) + plane.w < 0.0f) return true;
    }
    // A true answer is certain, a false one is not: a large box near a corner of the frustum can
    // miss the view and still cross no single plane entirely. That costs a needless draw but never
    // drops a visible mesh.
    return false;
}

// A round shape drawn smaller than this many pixels across uses the coarse
// mesh: its outline then strays from the full one's by under a pixel.
constexpr float k_coarse_below_pixels = 32.0f;

// The detail a mesh needs where `view_proj` puts it on a target of `pixels`.
Detail detail_seen(const glm::mat4& view_proj, Vec2 pixels, Vec3 lo, Vec3 hi) {
    // The bounds start inverted, so the first corner sets both of them.
    Vec2 seen_lo(1e30f), seen_hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the corner: i = 5, binary 101, takes hi.x, lo.y and hi.z.
        // The same scheme is used wherever this code visits the corners of a box.
        const Vec4 clip = view_proj * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
        // A corner at or behind the eye: the mesh may fill the view.
        if (clip.w <= 1e-3f) return Detail::Full;
        // Clip space is 2 wide, hence the half. The offset to the target's origin is left out
        // because just the difference of two such points is used.
        const Vec2 at = Vec2(clip) / clip.w * 0.5f * pixels;
        seen_lo = glm::min(seen_lo, at);
        seen_hi = glm::max(seen_hi, at);
    }
    const Vec2 extent = seen_hi - seen_lo;
    // The longer side decides. On a target 1280 wide, a box spanning 0.04 of clip space covers
    // 0.04 * 0.5 * 1280 = 25.6 pixels and gets the coarse mesh; one spanning 0.1 covers 64 and
    // gets the full one.
    return std::max(extent.x, extent.y) < k_coarse_below_pixels ? Detail::Coarse : Detail::Full;
}

// Climbs from o to the root, counting o itself, so an object is inside its own group. A null o
// gives false.
bool inside_of(const Object* o, const Object* group) {
    for (; o; o = o->parent())
        if (o == group) return true;
    return false;
}

// The light travels down, into the scene and to the right.
const Vec3 k_default_to_light = glm::normalize(Vec3(-0.45f, 0.8f, -0.4f));

// Side of the square map in texels. The texture, the viewport, the texel snapping and the shader's
// filter step all derive from it, so they change together.
constexpr int k_shadow_map_size = 512;
// A block whose front lies this far forward stands at the front of the plane of play.
constexpr float k_front_of_play = -1.9f;
// The box's face toward -z comes last among its indices (see make_primitive).
constexpr GLsizei k_box_front_indices = 6;
// The slab of the world, in z, whose casters and receivers the map covers:
// the plane of play with the depth of its blocks and a little behind.
constexpr float k_shadow_near_z = -3.0f;
constexpr float k_shadow_far_z = 8.0f;
// How far above the covered slab a caster may stand, toward the sun.
constexpr float k_shadow_caster_height = 30.0f;

} // namespace

// Needs a current GL context. Stops at the first step that fails and returns false. Just the plain
// variants are built here; use_variant builds the others when an item first asks for them.
bool SceneRenderer::init(std::string& error) {
    // The plain variants stand in for any other that fails to build.
    for (const bool shadowed : {false, true})
        for (const bool textured : {false, true})
            if (!make_variant(variant_index(Material::Plain, false, shadowed, textured), error)) return false;
    m_sky_program = link_program(k_sky_vs, k_sky_fs, error);
    if (!m_sky_program) return false;
    if (!m_particles.init(error)) return false;
    m_depth_program = link_program(k_depth_vs, k_depth_fs, error);
    if (!m_depth_program) return false;
    m_depth_view_proj = glGetUniformLocation(m_depth_program.get(), "u_view_proj");
    m_depth_model = glGetUniformLocation(m_depth_program.get(), "u_model");
    if (!make_shadow_map(error)) return false;
    m_sky_top = glGetUniformLocation(m_sky_program.get(), "u_top");
    m_sky_horizon = glGetUniformLocation(m_sky_program.get(), "u_horizon");

    // The core profile refuses to draw without a bound vertex array, so the sky gets an empty one
    // although its shader reads no attributes.
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    m_sky_vao = GlVertexArray(id);

    // One counter covers both tables: the remainder is the kind and the quotient the detail. With
    // five primitives, k = 7 would be kind 2 at detail 1.
    for (int k = 0; k < k_primitive_count * k_detail_count; ++k) {
        const auto kind = static_cast<Primitive>(k % k_primitive_count);
        const auto detail = static_cast<Detail>(k / k_primitive_count);
        const MeshData data = make_primitive(kind, detail);
        Mesh& m = m_meshes[static_cast<std::size_t>(detail)][static_cast<std::size_t>(kind)];
        glGenVertexArrays(1, &id);
        m.vao = GlVertexArray(id);
        // The vertex array must be bound before the buffers below: it records the index buffer
        // binding and, with each attribute pointer, the vertex buffer bound at that moment.
        // Drawing later binds nothing but the vertex array.
        glBindVertexArray(id);
        glGenBuffers(1, &id);
        m.vertices = GlBuffer(id);
        glBindBuffer(GL_ARRAY_BUFFER, id);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &id);
        m.indices = GlBuffer(id);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
        // Indices are 16 bits wide, which must agree with GL_UNSIGNED_SHORT in the draw calls and
        // limits a mesh to 65536 distinct vertices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Locations 0, 1 and 2 match the layout qualifiers in the mesh vertex shader. The depth
        // shader reads location 0 alone, so the same vertex arrays serve the shadow pass.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    // Unbound so that a later index buffer binding cannot alter the last mesh's vertex array.
    glBindVertexArray(0);
    return true;
}

bool SceneRenderer::make_shadow_map(std::string& error) {
    GLint previous = 0;
    // The caller may be drawing into a framebuffer of its own, so the current binding is
    // remembered and put back rather than assumed to be 0.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    GLuint id = 0;
    glGenTextures(1, &id);
    m_shadow_map = GlTexture(id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, k_shadow_map_size, k_shadow_map_size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // With a compare mode set, linear filtering can blend the results of neighbouring depth
    // comparisons, which softens the edge further than the shader's two taps alone.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads the map through a sampler2DShadow, which needs a compare mode. GL_LEQUAL
    // answers 1, lit, where the point is no farther from the sun than the depth stored.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &id);
    m_shadow_target = GlFramebuffer(id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadow_map.get(), 0);
    // The target has depth but no colour image. Drawing and reading colour are switched off, as
    // the default colour attachment would otherwise leave the framebuffer incomplete. Both
    // settings belong to this framebuffer and leave others alone.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // Checked before the old binding returns, since the call reports on whichever framebuffer is
    // bound. The binding is restored on failure too.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) error = "the GL driver cannot draw a shadow map";
    return complete;
}

// Visits the tree depth first and appends one item per enabled, visible MeshRenderer. An inactive
// object ends the walk for its whole subtree. light must hold the defaults on entry, as it is
// overwritten just when a light is found.
void SceneRenderer::collect(const Object& o, const glm::mat4& parent, Lighting& light, bool& light_found) {
    if (!o.active_in_hierarchy()) return;
    const glm::mat4 world = parent * o.transform().local_matrix();
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
            // A fully transparent mesh leaves no item, so it also casts no shadow and cannot serve
            // as ground for a contact disc.
            if (mr->color.a <= 0.0f) continue;
            const Primitive kind = mr->primitive;
            // The item keeps plain pointers to the object and its renderer, so the scene must not
            // change until the frame is drawn. The box starts inverted and grows over the corners
            // below.
            Item item{&o, mr, kind, world, Vec3(1e30f), Vec3(-1e30f), 0, 0.0f, Detail::Full};
            Vec3 lo, hi;
            primitive_bounds(kind, lo, hi);
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
                // The box is fitted round the transformed corners, so it stays aligned to the
                // world axes and may be larger than the mesh: a box 1 by 1 seen from above, turned
                // 45 degrees about y, gets one about 1.41 wide.
                const Vec3 w(world * Vec4(corner, 1.0f));
                item.box_min = glm::min(item.box_min, w);
                item.box_max = glm::max(item.box_max, w);
            }
            // main_texture wins over the file name. With neither, texture stays 0, which later
            // selects the variant compiled without a texture lookup.
            if (mr->main_texture)
                item.texture = m_textures.picture(mr->main_texture);
            else if (!mr->texture.empty())
                item.texture = m_textures.file("textures/" + mr->texture, true);
            m_items.push_back(item);
        } else if (const auto* l = dynamic_cast<const Light*>(c.get()); l && !light_found) {
            // The first enabled light met in the walk is the sun; later ones are ignored.
            light_found = true;
            // The w of 0 keeps the light's position out of it: its rotation alone sets the
            // direction. The sign is turned because the shaders want the way to the light, not the
            // way its rays travel.
            light.to_light = -glm::normalize(Vec3(world * Vec4(k_forward, 0.0f)));
            // Intensity scales the direct light and leaves the ambient term as it is.
            light.color = Vec3(l->color) * l->intensity;
            light.ambient = Vec3(l->ambient);
        }
    }
    for (const auto& ch : o.children()) collect(*ch, world, light, light_found);
}

void SceneRenderer::draw_sky(const Vec4& top, const Vec4& horizon) {
    // Drawn after the opaque meshes at the far plane, so it fills only what they left bare.
    glDepthFunc(GL_LEQUAL);
    // The depth test stays on, but the sky writes no depth.
    glDepthMask(GL_FALSE);
    // The sky triangle runs counter-clockwise on screen while draw sets clockwise as the front, so
    // culling would remove it.
    glDisable(GL_CULL_FACE);
    glUseProgram(m_sky_program.get());
    // Without this, use_variant could take the last mesh program for still current, skip
    // glUseProgram and send the next mesh's uniforms to the sky program.
    m_program_in_use = m_sky_program.get();
    glUniform4fv(m_sky_top, 1, glm::value_ptr(top));
    glUniform4fv(m_sky_horizon, 1, glm::value_ptr(horizon));
    glBindVertexArray(m_sky_vao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_draw_calls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Packs the four choices into one number: material * 8 + edge * 4 + shadowed * 2 + textured.
// Material 2 with an edge and a texture but no shadow gives 16 + 4 + 0 + 1 = 21. m_variants needs
// eight slots for each material.
int SceneRenderer::variant_index(Material material, bool edge, bool shadowed, bool textured) {
    return ((static_cast<int>(material) * 2 + (edge ? 1 : 0)) * 2 + (shadowed ? 1 : 0)) * 2 + (textured ? 1 : 0);
}

// Undoes variant_index, so the two must change together: 21 gives material 21 / 8 = 2, edge 5 % 2
// = 1, shadowed 10 % 2 = 0 and textured 1.
bool SceneRenderer::make_variant(int index, std::string& error) {
    const int material = index / 8;
    const bool edge = (index / 4) % 2 != 0;
    const bool shadowed = (index / 2) % 2 != 0;
    const bool textured = index % 2 != 0;
    const std::string fragment = variant_source(k_mesh_fs, material, edge, shadowed, textured);
    MeshProgram& mp = m_variants[static_cast<std::size_t>(index)];
    mp.program = link_program(k_mesh_vs, fragment.c_str(), error);
    if (!mp.program) return false;
    const GLuint p = mp.program.get();
    // A uniform that a variant compiles out gets location -1, and GL silently ignores values sent
    // there. Callers can thus set the same uniforms for any variant.
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    // The locations are matched to the fields by position, so this order must follow the
    // declaration of the struct.
    mp.u = {at("u_view_proj"),    at("u_model"),      at("u_normal_matrix"), at("u_color"),       at("u_tiling"),
            at("u_lit"),          at("u_mode"),       at("u_to_light"),      at("u_light_color"), at("u_ambient"),
            at("u_edge"),         at("u_eye"),        at("u_fog_color"),     at("u_fog"),         at("u_shadow_matrix"),
            at("u_shadow_texel"), at("u_shadow_map"), at("u_texture"),       at("u_edge_top")};
    return true;
}

// Makes the wanted variant current and leaves its uniform locations in m_u. Callers must set
// per-item uniforms after this call, not before, since the program and m_u may both change here.
void SceneRenderer::use_variant(Material material, bool edge, bool shadowed, bool textured) {
    int index = variant_index(material, edge, shadowed, textured);
    MeshProgram* mp = &m_variants[static_cast<std::size_t>(index)];
    // Built on first use. The failed flag keeps a variant that does not build from being compiled
    // again for each item that asks for it.
    if (!mp->program && !mp->failed) {
        std::string error;
        mp->failed = !make_variant(index, error);
        if (mp->failed) m_error = error;
    }
    if (!mp->program)
        mp = &m_variants[static_cast<std::size_t>(variant_index(Material::Plain, false, shadowed, textured))];
    if (mp->program.get() == m_program_in_use) return;
    m_program_in_use = mp->program.get();
    m_u = mp->u;
    glUseProgram(m_program_in_use);
    // Uniform values stay with their program, so coming back to one already used this frame needs
    // no second upload.
    if (mp->frame == m_frame.number) return;
    // What every item of this frame shares, given once per variant used.
    mp->frame = m_frame.number;
    glUniformMatrix4fv(m_u.view_proj, 1, GL_FALSE, glm::value_ptr(m_frame.view_proj));
    glUniform3fv(m_u.to_light, 1, glm::value_ptr(m_frame.light.to_light));
    glUniform3fv(m_u.light_color, 1, glm::value_ptr(m_frame.light.color));
    glUniform3fv(m_u.ambient, 1, glm::value_ptr(m_frame.light.ambient));
    glUniform1i(m_u.mode, 0);
    glUniform3fv(m_u.eye, 1, glm::value_ptr(m_frame.eye));
    glUniform3fv(m_u.fog_color, 1, glm::value_ptr(m_frame.fog_color));
    glUniform2fv(m_u.fog, 1, glm::value_ptr(m_frame.fog));
    // The two samplers must name different texture units: both start at 0, and GL rejects a draw
    // in which samplers of different types share one unit.
    glUniform1i(m_u.texture, 0);
    glUniform1i(m_u.shadow_map, 1);
    glUniformMatrix4fv(m_u.shadow_matrix, 1, GL_FALSE, glm::value_ptr(m_frame.shadow_matrix));
    glUniform1f(m_u.shadow_texel, 1.0f / static_cast<float>(k_shadow_map_size));
}

// Expects m_frame to be filled and texture unit 0 to be active. Blending and depth writes are left
// to the caller, so opaque and transparent items share this path.
void SceneRenderer::draw_item(const Item& item) {
    const MeshRenderer& mr = *item.mesh;
    // Just boxes carry a top edge. For the other shapes alpha 0 selects the variant without it.
    const Vec4 edge = item.kind == Primitive::Box ? mr.edge_color : Vec4(0.0f);
    const Mesh& m = mesh(item.kind, item.detail);
    glBindVertexArray(m.vao.get());
    if (item.texture) glBindTexture(GL_TEXTURE_2D, item.texture);
    const auto draw = [&](bool shadowed, GLsizei first, GLsizei count) {
        use_variant(mr.material, edge.a > 0.0f, shadowed, item.texture != 0);
        glUniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        // The inverse transpose keeps normals at right angles to the surface when the model is
        // scaled unevenly. It may change their length, so the shaders normalise them.
        const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix3fv(m_u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        glUniform4fv(m_u.color, 1, glm::value_ptr(mr.color));
        glUniform2fv(m_u.tiling, 1, glm::value_ptr(mr.tiling));
        glUniform1i(m_u.lit, mr.lit);
        if (edge.a > 0.0f) {
            glUniform4fv(m_u.edge, 1, glm::value_ptr(edge));
            // The strip hangs from the top of the world box, and the shader measures downward from
            // this height.
            glUniform1f(m_u.edge_top, item.box_max.y);
        }
        // With an index buffer bound, the last argument is a byte offset into it: first = 30
        // starts at byte 60.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint16_t)));
        ++m_draw_calls;
    };
    // The face a block at the front of the plane of play turns to the camera
    // has nothing before it to shade it: it skips the shadow lookup, which
    // spares most of the screen's pixels on a software renderer.
    const Vec3 z_axis = glm::normalize(Vec3(item.model[2]));
    // The box must face z to within about 2.5 degrees, reach forward to k_front_of_play and show
    // at least 4 square units, such as 2 by 2. A smaller one stays a single draw call.
    const bool front_of_play = item.kind == Primitive::Box && z_axis.z > 0.999f && item.box_min.z <= k_front_of_play &&
                               (item.box_max.x - item.box_min.x) * (item.box_max.y - item.box_min.y) >= 4.0f;
    // Far hills, clouds and the sun lie outside the map, where every lookup
    // would answer "lit": they skip it.
    const bool shadowed = m_frame.shadowed && mr.lit && within_shadow_map(item);
    // Two draws of one mesh: everything but the last six indices with the shadow lookup, then
    // those six, the face toward -z, without it. This relies on the index order that
    // make_primitive gives a box.
    if (shadowed && front_of_play) {
        draw(true, 0, m.count - k_box_front_indices);
        draw(false, m.count - k_box_front_indices, k_box_front_indices);
        return;
    }
    // A plane is a single sheet, seen from both sides.
    if (item.kind == Primitive::Plane) glDisable(GL_CULL_FACE);
    draw(shadowed, 0, m.count);
    if (item.kind == Primitive::Plane) glEnable(GL_CULL_FACE);
}

// Finds the bounds of the item's box in map coordinates and tests them against the same limits
// beyond which sunlight() answers 1.0. Bounds that merely overlap count as inside, so an item may
// do needless lookups but does not lose a shadow.
bool SceneRenderer::within_shadow_map(const Item& item) const {
    // The box a little wider than the mesh, for the push along the normal
    // that each receiving point gets before its lookup.
    const Vec3 lo = item.box_min - Vec3(0.1f), hi = item.box_max + Vec3(0.1f);
    Vec3 map_lo(1e30f), map_hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        // The map's view is orthographic, so w stays 1 and needs no division.
        const Vec3 at(m_frame.shadow_matrix * Vec4(corner, 1.0f));
        map_lo = glm::min(map_lo, at);
        map_hi = glm::max(map_hi, at);
    }
    return map_hi.x > 0.0f && map_lo.x < 1.0f && map_hi.y > 0.0f && map_lo.y < 1.0f && map_lo.z < 1.0f;
}

// Draws the casters as the sun sees them and returns the matrix from world space to map
// coordinates. to_light must have unit length, and m_items must not yet be culled by the view, as
// a caster out of sight can throw its shadow into it.
glm::mat4 SceneRenderer::draw_shadow_map(const SceneView& sight, const Vec3& to_light) {
    // The sun looks at the covered box from far off along its rays; the map
    // is an orthographic view fitted round the box's corners, moved only by
    // whole texels so shadow edges do not crawl as the camera follows.
    const Vec3 lo(sight.shadow_focus.x - sight.shadow_reach.x, sight.shadow_focus.y - sight.shadow_reach.y,
                  k_shadow_near_z);
    const Vec3 hi(sight.shadow_focus.x + sight.shadow_reach.x, sight.shadow_focus.y + sight.shadow_reach.y,
                  k_shadow_far_z);
    // A sun almost straight overhead would be parallel to the y axis, and lookAt could not derive
    // a sideways direction from the two. The z axis takes over there.
    const Vec3 up = std::abs(to_light.y) < 0.95f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f);
    // The view turns with the sun but stays at the origin; the bounds of the projection carry the
    // position instead. That keeps the texel grid fixed in the world, which the snapping below
    // depends on.
    const glm::mat4 view = glm::lookAt(Vec3(0.0f), -to_light, up);
    Vec3 box_lo(1e30f), box_hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 v(view * Vec4(corner, 1.0f));
        box_lo = glm::min(box_lo, v);
        box_hi = glm::max(box_hi, v);
    }
    // The span depends on the reach and the sun's direction, not on the focus, so the texel size
    // holds steady while the camera moves.
    const Vec2 span(box_hi.x - box_lo.x, box_hi.y - box_lo.y);
    const Vec2 texel = span / static_cast<float>(k_shadow_map_size);
    // Rounds down to a whole texel: with a span of 51.2 a texel is 0.1, and -3.27 becomes -3.3.
    // The window keeps its size and shifts by less than one texel.
    box_lo.x = std::floor(box_lo.x / texel.x) * texel.x;
    box_lo.y = std::floor(box_lo.y / texel.y) * texel.y;
    // The view looks along its negative z, so distances are negated depths: box_hi.z = 10 and
    // box_lo.z = -12 give a near plane of -40 and a far plane of 13. The near plane is drawn back
    // toward the sun to keep high casters from being clipped.
    const glm::mat4 proj = glm::ortho(box_lo.x, box_lo.x + span.x, box_lo.y, box_lo.y + span.y,
                                      -box_hi.z - k_shadow_caster_height, -box_lo.z + 1.0f);
    const glm::mat4 light_view_proj = proj * view;

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadow_target.get());
    // The viewport is not put back here; draw sets it again after this call.
    glViewport(0, 0, k_shadow_map_size, k_shadow_map_size);
    // glClear obeys the depth mask, so writing must be on or the old map would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of each triangle are drawn, so single sheets cast a shadow whichever way they
    // face the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves the stored depths a little away from the sun, more on slopes, so a lit face does not
    // fall into its own shadow through rounding. It works together with the push along the normal
    // in the vertex shader.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(m_depth_program.get());
    glUniformMatrix4fv(m_depth_view_proj, 1, GL_FALSE, glm::value_ptr(light_view_proj));
    // Casters beside the covered box count up to 2 units away, and those above it up to the caster
    // height.
    const Vec3 reach_lo = lo - Vec3(2.0f), reach_hi = hi + Vec3(2.0f, k_shadow_caster_height, 2.0f);
    for (const Item& item : m_items) {
        // Unlit and see-through meshes cast nothing into the map.
        if (!item.mesh->lit || item.mesh->color.a < 1.0f) continue;
        // A fill far wider than the view lies under or behind all that is
        // seen: its shadow falls on nothing, and drawing it would cost the most.
        if (item.box_max.x - item.box_min.x > 8.0f * sight.shadow_reach.x) continue;
        if (glm::any(glm::lessThan(item.box_max, reach_lo)) || glm::any(glm::greaterThan(item.box_min, reach_hi)))
            continue;
        glUniformMatrix4fv(m_depth_model, 1, GL_FALSE, glm::value_ptr(item.model));
        const Vec2 map_size(static_cast<float>(k_shadow_map_size));
        // The detail is chosen by the size in the map, not on screen. item.detail cannot serve
        // here: it is set later and for the camera's view.
        const Mesh& m = mesh(item.kind, detail_seen(light_view_proj, map_size, item.box_min, item.box_max));
        glBindVertexArray(m.vao.get());
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
        ++m_draw_calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // From clip space [-1, 1] to the map's [0, 1].
    const glm::mat4 to_map = glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
    // The scale acts first: -1 becomes -0.5 and then 0, while 1 becomes 0.5 and then 1. Depth is
    // mapped as well, since the shader compares it with stored values from 0 to 1.
    return to_map * light_view_proj;
}

void SceneRenderer::draw_contact_shadows() {
    // The ground below a caster is the highest top of another mesh under its
    // centre, no higher than its bottom; its own model's parts do not count.
    struct Blob {
        // Centre of the disc, just above the ground.
        Vec3 at;
        // World units, already widened for the caster's height.
        float radius;
        // Alpha at the middle of the disc, from 0 at the height limit to about 0.6 at the ground.
        float strength;
    };
    std::vector<Blob> blobs;
    for (const Item& c : m_items) {
        if (!c.mesh->cast_shadow) continue;
        const Vec3 centre = (c.box_min + c.box_max) * 0.5f;
        // The caster's parent stands for its model, so the parent, its other children and all
        // below them are ruled out as ground. A caster without a parent rules out itself and its
        // own children.
        const Object* group = c.object->parent() ? c.object->parent() : c.object;
        // Stays at this value if nothing lies below; the height then comes out enormous and the
        // limit of 6 drops the caster.
        float ground = -1e30f;
        for (const Item& g : m_items) {
            if (g.mesh->cast_shadow || g.mesh->color.a < 1.0f || !g.mesh->lit) continue;
            if (centre.x < g.box_min.x || centre.x > g.box_max.x || centre.z < g.box_min.z || centre.z > g.box_max.z)
                continue;
            // The 0.05 lets a caster that has sunk slightly into its ground still find it. The
            // second test keeps the highest top met so far.
            if (g.box_max.y > c.box_min.y + 0.05f || g.box_max.y <= ground) continue;
            if (inside_of(g.object, group)) continue;
            ground = g.box_max.y;
        }
        const float height = c.box_min.y - ground;
        if (height > 6.0f) continue;
        // Half the wider horizontal side. A caster 2 wide at height 2 has radius 1, which gives a
        // disc of radius 1 * (1.3 + 0.3) = 1.6 and strength 0.6 * (1 - 2 / 6) = 0.4.
        const float radius = 0.5f * std::max(c.box_max.x - c.box_min.x, c.box_max.z - c.box_min.z);
        // Wider than the caster and softer the higher it is, so it reads from a low camera.
        blobs.push_back({Vec3(centre.x, ground + 0.02f, centre.z), radius * (1.3f + 0.15f * height),
                         0.6f * (1.0f - height / 6.0f)});
    }
    if (blobs.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Discs are still tested against depth, so nearer meshes hide them, but they write none, so
    // overlapping discs do not cut each other off.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs toward the eye in depth, which together with their 0.02 lift stops them
    // flickering against the ground.
    glPolygonOffset(-1.0f, -1.0f);
    glDisable(GL_CULL_FACE);
    // Mode 1 returns before any shadow lookup, so the shadowed flag does not change how the discs
    // look.
    use_variant(Material::Plain, false, m_frame.shadowed, false);
    glUniform1i(m_u.mode, 1);
    const Mesh& m = mesh(Primitive::Plane, Detail::Full);
    glBindVertexArray(m.vao.get());
    for (const Blob& b : blobs) {
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4(1.0f), b.at), Vec3(2.0f * b.radius, 1.0f, 2.0f * b.radius));
        glUniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4f(m_u.color, 0.0f, 0.0f, 0.0f, b.strength);
        // The tiling left by an earlier item would stay in the program; 1 by 1 lays a single disc
        // across the plane.
        glUniform2f(m_u.tiling, 1.0f, 1.0f);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
        ++m_draw_calls;
    }
    // use_variant resets the mode just once per program and frame. A transparent mesh drawn next
    // with this same program would otherwise come out as a black disc.
    glUniform1i(m_u.mode, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns the scene's main camera into a SceneView and hands it to the other draw.
void SceneRenderer::draw(const Scene* scene, glm::ivec2 size) {
    const Camera* camera = scene ? scene->main_camera() : nullptr;
    if (!camera || size.x <= 0 || size.y <= 0) {
        // Without a camera there is no world to show: the background colour alone.
        m_draw_calls = 0;
        // glViewport rejects negative sizes, hence the clamp.
        glViewport(0, 0, std::max(size.x, 0), std::max(size.y, 0));
        const Vec4 plain = Camera().background;
        glClearColor(plain.r, plain.g, plain.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Transform& eye = camera->object().transform();
    // Built from position and rotation alone, so scaling the camera's object does not distort the
    // view.
    const glm::mat4 camera_world = glm::translate(glm::mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
    // The engine's camera looks along its +z with +x to the right; GL's looks
    // along -z, so the view flips z (and with it the triangles' winding).
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camera_world);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    // The clamps keep the projection usable: the field of view stays off 0 and 180 degrees, where
    // the tangent breaks down, and a near plane of 0 becomes 0.001, since the perspective divide
    // needs it in front of the eye.
    const glm::mat4 proj =
        glm::perspective(glm::radians(std::clamp(camera->field_of_view, 1.0f, 179.0f)), aspect,
                         std::max(camera->near_plane, 0.001f), std::max(camera->far_plane, camera->near_plane + 0.01f));
    // The map covers what the camera sees of the plane of play, and a margin.
    const float depth = std::max(std::abs(eye.position().z), 1.0f);
    // Half the height seen at z = 0 when looking straight along z. At depth 10 with a 60 degree
    // field it is 10 * tan(30) = 5.77, so an aspect of 16:9 gives a reach of about (13.3, 8.8)
    // with the margin of 3.
    const float half_height = depth * std::tan(glm::radians(std::clamp(camera->field_of_view, 1.0f, 179.0f)) * 0.5f);
    const Vec3 focus(eye.position().x, eye.position().y, 0.0f);
    // A zero reach tells the other draw to go without shadows.
    const Vec2 reach = m_shadows ? Vec2(half_height * aspect + 3.0f, half_height + 3.0f) : Vec2(0.0f);
    draw(*scene, size,
         SceneView{proj * view, eye.position(), eye.forward(), camera->background, camera->horizon,
                   Vec2(camera->fog_start, camera->fog_end), focus, reach});
}

// sight.view_proj must mirror z as the camera version does, because the winding set below counts
// clockwise triangles as front faces.
void SceneRenderer::draw(const Scene& scene, glm::ivec2 size, const SceneView& sight) {
    m_draw_calls = 0;
    m_items.clear();
    // The light used when the walk finds none; the first light found replaces all three values.
    Lighting light{k_default_to_light, Vec3(1.0f, 0.97f, 0.9f), Vec3(0.42f, 0.45f, 0.52f)};
    bool light_found = false;
    for (const auto& root : scene.roots()) collect(*root, glm::mat4(1.0f), light, light_found);

    const glm::mat4& view_proj = sight.view_proj;
    const Vec3 eye_at = sight.eye;
    const Vec3 eye_forward = sight.forward;

    // The shadow map first: a software renderer that switches targets in the
    // middle of a frame stores and reloads all it has drawn so far.
    const bool shadowed = sight.shadow_reach.x > 0.0f && sight.shadow_reach.y > 0.0f;
    // Redrawn every third frame, a third of its cost; what moves in it lags
    // two frames at most. A jump of the view or a turn of the sun redraws it.
    const bool moved_far = glm::any(glm::greaterThan(glm::abs(m_shadow_focus - sight.shadow_focus), Vec3(1.0f)));
    // The counter is set to 3 here and lowered just below in the same frame, so it reads 2, 1 and
    // 0 after three frames, and the fourth redraws. The matrix is kept along with the map, because
    // lookups must use the one the map was drawn with.
    if (shadowed && (m_shadow_fresh == 0 || moved_far || m_shadow_light != light.to_light)) {
        m_shadow_matrix = draw_shadow_map(sight, light.to_light);
        m_shadow_focus = sight.shadow_focus;
        m_shadow_light = light.to_light;
        m_shadow_fresh = 3;
    }
    if (m_shadow_fresh > 0) --m_shadow_fresh;
    const glm::mat4 shadow_matrix = shadowed ? m_shadow_matrix : glm::mat4(1.0f);
    // Set after the shadow pass, which leaves its own viewport behind.
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Culled after the shadow map has been drawn, so casters out of view still count there. The
    // contact discs come later and see just what is left.
    std::erase_if(m_items, [&](const Item& i) { return outside_frustum(view_proj, i.box_min, i.box_max); });
    for (Item& i : m_items) {
        i.depth = glm::dot((i.box_min + i.box_max) * 0.5f - eye_at, eye_forward);
        i.detail = detail_seen(view_proj, Vec2(size), i.box_min, i.box_max);
    }
    // transparent marks the first see-through item. It stays valid because the sorts below reorder
    // within each part and nothing is added or removed afterwards.
    const auto transparent =
        std::stable_partition(m_items.begin(), m_items.end(), [](const Item& i) { return i.mesh->color.a >= 1.0f; });
    // Nearest first: on a software renderer a pixel hidden by what is already
    // drawn fails the depth test before its costly surface is shaded.
    std::sort(m_items.begin(), transparent, [](const Item& a, const Item& b) { return a.depth < b.depth; });
    // Farthest first, since blending mixes each mesh over what is already there and the depth
    // buffer does not sort these out.
    std::sort(transparent, m_items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Raised before any use_variant call, as a new number is what makes each program take this
    // frame's values.
    m_frame.number += 1;
    m_frame.view_proj = view_proj;
    m_frame.light = light;
    m_frame.eye = eye_at;
    // Fog takes the horizon colour, so distant meshes fade toward the lower sky.
    m_frame.fog_color = Vec3(sight.sky_horizon);
    m_frame.fog = sight.fog;
    m_frame.shadowed = shadowed;
    m_frame.shadow_matrix = shadow_matrix;
    // The shadow pass has changed the current program without recording it. 0 matches no linked
    // program, so the first item is sure to set its own.
    m_program_in_use = 0;
    glActiveTexture(GL_TEXTURE1);
    // The map sits on unit 1 for the whole frame. Unit 0 must be active again afterwards, because
    // draw_item binds its texture to whichever unit is active.
    glBindTexture(GL_TEXTURE_2D, m_shadow_map.get());
    glActiveTexture(GL_TEXTURE0);

    const std::ptrdiff_t opaque = transparent - m_items.begin();
    for (std::ptrdiff_t i = 0; i < opaque; ++i) draw_item(m_items[static_cast<std::size_t>(i)]);
    // The sky has to come before the blended passes, or discs and transparent meshes would mix
    // with the cleared background instead.
    draw_sky(sight.sky_top, sight.sky_horizon);
    draw_contact_shadows();
    if (opaque < static_cast<std::ptrdiff_t>(m_items.size())) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent meshes are hidden by nearer opaque ones but write no depth, so they do not
        // block particles or each other.
        glDepthMask(GL_FALSE);
        for (std::size_t i = static_cast<std::size_t>(opaque); i < m_items.size(); ++i) draw_item(m_items[i]);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    m_draw_calls += m_particles.draw(scene, view_proj, eye_forward);
    // Culling, depth test and vertex array are released for whatever draws next; the clockwise
    // front face setting stays.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

} // namespace engine
