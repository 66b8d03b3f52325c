/*
 * Draws a scene with OpenGL: sky, opaque meshes, soft ground shadows, transparent meshes, then
 * particles. init builds the programs and uploads one mesh per primitive, and has to succeed
 * before any drawing. Each frame walks the object tree into a shared item list, which is culled,
 * split and sorted before the passes read it. The order matters, because later passes test against
 * the depth that opaque meshes wrote and blend over their colour. The pointer overload derives the
 * view from the scene's main camera, while the other takes a ready-made view.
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

const char* const k_mesh_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_proj;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform vec2 u_tiling;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv * u_tiling;
    gl_Position = u_view_proj * (u_model * vec4(a_position, 1.0));
}
)";

// Mode 1 draws the shadow discs and ignores textures and light; other modes draw meshes. The
// ambient part varies with the normal, from 0.6 facing straight down to 1.0 facing straight up.
// Back faces turn their normal around, so both sides of a plane are lit correctly.
const char* const k_mesh_fs = R"(#version 330 core
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform bool u_textured;
uniform bool u_lit;
uniform int u_mode;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
out vec4 frag;
void main() {
    if (u_mode == 1) {
        // A soft disc: dark in the middle, gone at the rim.
        float r = length(v_uv - vec2(0.5)) * 2.0;
        frag = vec4(0.0, 0.0, 0.0, u_color.a * (1.0 - smoothstep(0.15, 1.0, r)));
        return;
    }
    vec4 c = u_color;
    if (u_textured) c *= texture(u_texture, v_uv);
    if (c.a < 0.02) discard;
    if (u_lit) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        float sun = max(dot(n, u_to_light), 0.0);
        float sky = 0.8 + 0.2 * n.y;
        c.rgb *= u_ambient * sky + u_light_color * sun;
    }
    frag = c;
}
)";

// Builds one oversized triangle from the vertex number alone: (-1, -1), (3, -1) and (-1, 3) cover
// the whole screen. The height is 0 at the bottom edge and 1 at the top edge, since y = 1 gives 1
// * 0.5 + 0.5.
const char* const k_sky_vs = R"(#version 330 core
out float v_height;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_height = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const k_sky_fs = R"(#version 330 core
in float v_height;
uniform vec4 u_top;
uniform vec4 u_horizon;
out vec4 frag;
void main() { frag = mix(u_horizon, u_top, smoothstep(0.0, 1.0, v_height)); }
)";

// True only when the box lies wholly behind one of the six clip planes. A box near a corner of the
// view can be outside without being behind any single plane and is then kept, which costs a draw
// but never drops something visible.
bool outside_frustum(const glm::mat4& m, const Vec3& lo, const Vec3& hi) {
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = (i % 2) ? -1.0f : 1.0f;
        // A point is in view when -w <= x, y, z <= w in clip space, so each plane is the matrix's
        // w row plus or minus the x, y or z row. For i = 0 that is w + x >= 0, the left side. Only
        // the sign of the result is used, so the planes need no normalizing.
        const Vec4 plane(m[0][3] + sign * m[0][row], m[1][3] + sign * m[1][row], m[2][3] + sign * m[2][row],
                         m[3][3] + sign * m[3][row]);
        // The corner farthest along the plane's normal: if even this one is behind the plane, the
        // other seven are too.
        const Vec3 p(plane.x >= 0 ? hi.x : lo.x, plane.y >= 0 ? hi.y : lo.y, plane.z >= 0 ? hi.z : lo.z);
        if (glm::dot(Vec3(plane), p) + plane.w < 0.0f) return true;
    }
    return false;
}

// Walks up the parents, and counts an object as inside itself.
bool inside_of(const Object* o, const Object* group) {
    for (; o; o = o->parent())
        if (o == group) return true;
    return false;
}

// The light travels down, into the scene and to the right.
const Vec3 k_default_to_light = glm::normalize(Vec3(-0.45f, 0.8f, -0.4f));

} // namespace

bool SceneRenderer::init(std::string& error) {
    m_mesh_program = link_program(k_mesh_vs, k_mesh_fs, error);
    if (!m_mesh_program) return false;
    m_sky_program = link_program(k_sky_vs, k_sky_fs, error);
    if (!m_sky_program) return false;
    if (!m_particles.init(error)) return false;
    const GLuint p = m_mesh_program.get();
    // The values are matched to the fields of m_u by position, so this list has to keep the order
    // of those fields.
    m_u = {glGetUniformLocation(p, "u_view_proj"), glGetUniformLocation(p, "u_model"),
           glGetUniformLocation(p, "u_normal_matrix"), glGetUniformLocation(p, "u_color"),
           glGetUniformLocation(p, "u_tiling"), glGetUniformLocation(p, "u_textured"),
           glGetUniformLocation(p, "u_lit"), glGetUniformLocation(p, "u_mode"),
           glGetUniformLocation(p, "u_to_light"), glGetUniformLocation(p, "u_light_color"),
           glGetUniformLocation(p, "u_ambient")};
    m_sky_top = glGetUniformLocation(m_sky_program.get(), "u_top");
    m_sky_horizon = glGetUniformLocation(m_sky_program.get(), "u_horizon");

    GLuint id = 0;
    // The sky reads no vertex attributes, but the core profile still needs a vertex array bound to
    // draw.
    glGenVertexArrays(1, &id);
    m_sky_vao = GlVertexArray(id);

    for (int k = 0; k < k_primitive_count; ++k) {
        const MeshData data = make_primitive(static_cast<Primitive>(k));
        Mesh& m = m_meshes[k];
        glGenVertexArrays(1, &id);
        m.vao = GlVertexArray(id);
        glBindVertexArray(id);
        glGenBuffers(1, &id);
        m.vertices = GlBuffer(id);
        glBindBuffer(GL_ARRAY_BUFFER, id);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &id);
        m.indices = GlBuffer(id);
        // The index buffer binding is stored in the bound vertex array, so drawing later needs
        // only the vertex array. Unbinding that array first would lose the link.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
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
    glBindVertexArray(0);
    return true;
}

// Appends the visible mesh renderers of an object and its descendants to m_items, with world
// matrices built up from the parent's. An inactive object ends the walk for its whole subtree. The
// first enabled light met, parents before children, replaces the default lighting and later ones
// are ignored.
void SceneRenderer::collect(const Object& o, const glm::mat4& parent, Lighting& light, bool& light_found) {
    if (!o.active_in_hierarchy()) return;
    const glm::mat4 world = parent * o.transform().local_matrix();
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
            if (mr->color.a <= 0.0f) continue;
            const Primitive kind = mr->primitive;
            // The box starts inside out, so the first corner sets both ends. Texture 0 stands for
            // untextured, and the depth is filled in after culling.
            Item item{&o, mr, kind, world, Vec3(1e30f), Vec3(-1e30f), 0, 0.0f};
            Vec3 lo, hi;
            primitive_bounds(kind, lo, hi);
            for (int i = 0; i < 8; ++i) {
                // The bits of i pick the low or high end on each axis: i = 5 gives (hi.x, lo.y,
                // hi.z). All eight corners are needed because a rotation can make any of them the
                // extreme one.
                const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
                const Vec3 w(world * Vec4(corner, 1.0f));
                item.box_min = glm::min(item.box_min, w);
                item.box_max = glm::max(item.box_max, w);
            }
            if (mr->main_texture) item.texture = m_textures.picture(mr->main_texture);
            else if (!mr->texture.empty()) item.texture = m_textures.file("textures/" + mr->texture, true);
            m_items.push_back(item);
        } else if (const auto* l = dynamic_cast<const Light*>(c.get()); l && !light_found) {
            light_found = true;
            // The zero w drops the translation, leaving only the direction. It is negated because
            // the shader wants the way toward the light, not the way it travels.
            light.to_light = -glm::normalize(Vec3(world * Vec4(k_forward, 0.0f)));
            light.color = Vec3(l->color) * l->intensity;
            light.ambient = Vec3(l->ambient);
        }
    }
    for (const auto& ch : o.children()) collect(*ch, world, light, light_found);
}

// Fills the whole viewport, which is why the frame clears only depth before it. It leaves depth
// testing and depth writes off, and the mesh pass has to switch both back on.
void SceneRenderer::draw_sky(const Vec4& top, const Vec4& horizon) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(m_sky_program.get());
    glUniform4fv(m_sky_top, 1, glm::value_ptr(top));
    glUniform4fv(m_sky_horizon, 1, glm::value_ptr(horizon));
    glBindVertexArray(m_sky_vao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_draw_calls;
}

// Expects the mesh program in use with its per-frame uniforms set, and culling on, since culling
// is switched back on after a plane.
void SceneRenderer::draw_item(const Item& item) {
    const MeshRenderer& mr = *item.mesh;
    glUniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale, where
    // the model matrix itself would tilt them.
    const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix3fv(m_u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform4fv(m_u.color, 1, glm::value_ptr(mr.color));
    glUniform2fv(m_u.tiling, 1, glm::value_ptr(mr.tiling));
    glUniform1i(m_u.textured, item.texture != 0);
    glUniform1i(m_u.lit, mr.lit);
    if (item.texture) glBindTexture(GL_TEXTURE_2D, item.texture);
    // A plane is a single sheet, seen from both sides.
    if (item.kind == Primitive::Plane) glDisable(GL_CULL_FACE);
    const Mesh& m = m_meshes[static_cast<int>(item.kind)];
    glBindVertexArray(m.vao.get());
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
    if (item.kind == Primitive::Plane) glEnable(GL_CULL_FACE);
    ++m_draw_calls;
}

// Runs on the culled item list, so a caster or a ground outside the view plays no part. It uses
// the mesh program already in use and puts the mode and render state back for the transparent
// pass.
void SceneRenderer::draw_shadows() {
    // The ground below a caster is the highest top of another mesh under its
    // centre, no higher than its bottom; its own model's parts do not count.
    struct Blob {
        Vec3 at;
        float radius;
        float strength;
    };
    std::vector<Blob> blobs;
    for (const Item& c : m_items) {
        if (!c.mesh->cast_shadow) continue;
        const Vec3 centre = (c.box_min + c.box_max) * 0.5f;
        // The parent's whole subtree counts as one model, so siblings are passed over as ground
        // too. A root object stands for itself.
        const Object* group = c.object->parent() ? c.object->parent() : c.object;
        float ground = -1e30f;
        for (const Item& g : m_items) {
            // Ground has to be an opaque, lit mesh that casts no shadow itself.
            if (g.mesh->cast_shadow || g.mesh->color.a < 1.0f || !g.mesh->lit) continue;
            if (centre.x < g.box_min.x || centre.x > g.box_max.x || centre.z < g.box_min.z || centre.z > g.box_max.z)
                continue;
            // The 0.05 lets a caster sink slightly into its ground and still find it. The second
            // test keeps the highest top met so far.
            if (g.box_max.y > c.box_min.y + 0.05f || g.box_max.y <= ground) continue;
            if (inside_of(g.object, group)) continue;
            ground = g.box_max.y;
        }
        const float height = c.box_min.y - ground;
        // With no ground found, the height is about 1e30 and the caster is dropped here as well.
        if (height > 6.0f) continue;
        // Half the wider horizontal side. At height 3 the disc is 1.3 + 0.45 = 1.75 times this
        // radius with strength 0.6 * 0.5 = 0.3, and at height 6 the strength reaches 0.
        const float radius = 0.5f * std::max(c.box_max.x - c.box_min.x, c.box_max.z - c.box_min.z);
        // Wider than the caster and softer the higher it is, so it reads from a low camera.
        blobs.push_back({Vec3(centre.x, ground + 0.02f, centre.z), radius * (1.3f + 0.15f * height),
                         0.6f * (1.0f - height / 6.0f)});
    }
    if (blobs.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // The disc lies almost in the ground's plane. Pulling its depth toward the viewer, on top of
    // the 0.02 lift, keeps the two from flickering through each other.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    glDisable(GL_CULL_FACE);
    glUniform1i(m_u.mode, 1);
    const Mesh& m = m_meshes[static_cast<int>(Primitive::Plane)];
    glBindVertexArray(m.vao.get());
    for (const Blob& b : blobs) {
        // The plane mesh is one unit wide, so it is scaled by the diameter.
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), b.at), Vec3(2.0f * b.radius, 1.0f, 2.0f * b.radius));
        glUniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4f(m_u.color, 0.0f, 0.0f, 0.0f, b.strength);
        glUniform2f(m_u.tiling, 1.0f, 1.0f);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
        ++m_draw_calls;
    }
    // Transparent meshes are drawn next with the same program and would come out as black discs in
    // mode 1.
    glUniform1i(m_u.mode, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::draw(const Scene* scene, glm::ivec2 size) {
    const Camera* camera = scene ? scene->main_camera() : nullptr;
    if (!camera || size.x <= 0 || size.y <= 0) {
        // Without a camera there is no world to show: the background colour alone.
        m_draw_calls = 0;
        // A negative viewport size is a GL error, so it is raised to zero.
        glViewport(0, 0, std::max(size.x, 0), std::max(size.y, 0));
        const Vec4 plain = Camera().background;
        glClearColor(plain.r, plain.g, plain.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Transform& eye = camera->object().transform();
    // Built from position and rotation alone, so scale on the camera's object does not distort the
    // view.
    const glm::mat4 camera_world = glm::translate(glm::mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
    // The engine's camera looks along its +z with +x to the right; GL's looks
    // along -z, so the view flips z (and with it the triangles' winding).
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camera_world);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    // The limits keep the projection defined: an angle of 0 or 180 degrees, a near plane at 0 or a
    // far plane equal to the near one would break it. With near 0.3 and far 0, far becomes 0.31.
    const glm::mat4 proj = glm::perspective(glm::radians(std::clamp(camera->field_of_view, 1.0f, 179.0f)), aspect,
                                            std::max(camera->near_plane, 0.001f),
                                            std::max(camera->far_plane, camera->near_plane + 0.01f));
    draw(*scene, size, SceneView{proj * view, eye.position(), eye.forward(), camera->background, camera->horizon});
}

void SceneRenderer::draw(const Scene& scene, glm::ivec2 size, const SceneView& sight) {
    m_draw_calls = 0;
    m_items.clear();
    glViewport(0, 0, size.x, size.y);
    // Clearing depth obeys the depth mask, so each pass that turns depth writes off has to turn
    // them on again before the next frame.
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_sky(sight.sky_top, sight.sky_horizon);

    // Used as it stands when the scene has no enabled light.
    Lighting light{k_default_to_light, Vec3(1.0f, 0.97f, 0.9f), Vec3(0.42f, 0.45f, 0.52f)};
    bool light_found = false;
    // Lights are gathered along with the meshes, before culling, so a light works wherever its
    // object is.
    for (const auto& root : scene.roots()) collect(*root, glm::mat4(1.0f), light, light_found);

    const glm::mat4& view_proj = sight.view_proj;
    const Vec3 eye_at = sight.eye;
    const Vec3 eye_forward = sight.forward;

    std::erase_if(m_items, [&](const Item& i) { return outside_frustum(view_proj, i.box_min, i.box_max); });
    // Distance of the box's centre along the view direction, not the straight-line distance to the
    // eye.
    for (Item& i : m_items) i.depth = glm::dot((i.box_min + i.box_max) * 0.5f - eye_at, eye_forward);
    // Only the renderer's colour decides the split; a texture's own alpha does not. The iterator
    // marks the first transparent item and stays valid through the sorts, which do not resize the
    // list.
    const auto transparent = std::stable_partition(m_items.begin(), m_items.end(),
                                                   [](const Item& i) { return i.mesh->color.a >= 1.0f; });
    // The depth buffer settles what hides what among opaque meshes, so they can be grouped by
    // texture and shape instead of by distance.
    std::sort(m_items.begin(), transparent, [](const Item& a, const Item& b) {
        return std::tie(a.texture, a.kind) < std::tie(b.texture, b.kind);
    });
    // Blending needs the farthest first: of two items at depths 9 and 4, the one at 9 is drawn
    // before the other is laid over it.
    std::sort(transparent, m_items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise from outside, but the camera view's z flip mirrors them, so
    // front faces arrive clockwise.
    glFrontFace(GL_CW);
    glUseProgram(m_mesh_program.get());
    glUniformMatrix4fv(m_u.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniform3fv(m_u.to_light, 1, glm::value_ptr(light.to_light));
    glUniform3fv(m_u.light_color, 1, glm::value_ptr(light.color));
    glUniform3fv(m_u.ambient, 1, glm::value_ptr(light.ambient));
    glUniform1i(m_u.mode, 0);
    // The sampler uniform is never set and so keeps its default of 0, which is this texture unit.
    glActiveTexture(GL_TEXTURE0);

    const std::ptrdiff_t opaque = transparent - m_items.begin();
    for (std::ptrdiff_t i = 0; i < opaque; ++i) draw_item(m_items[static_cast<std::size_t>(i)]);
    // After the opaque meshes, so the discs are hidden by what stands before them, and before the
    // transparent ones, so those blend over the shadows.
    draw_shadows();
    if (opaque < static_cast<std::ptrdiff_t>(m_items.size())) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = static_cast<std::size_t>(opaque); i < m_items.size(); ++i) draw_item(m_items[i]);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Switches to its own program, so nothing that needs the mesh program may follow it.
    m_draw_calls += m_particles.draw(scene, view_proj, eye_forward);
    // The sky triangle winds counter-clockwise, which counts as a back face once clockwise is set
    // as front. Culling left on would remove it in the next frame.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

} // namespace engine
