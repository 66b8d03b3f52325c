#pragma once

#include "engine/core/math.hpp"
#include "engine/render/gl_handles.hpp"
#include "engine/render/particle_renderer.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/texture_cache.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Object;
class MeshRenderer;

// Where a pass looks from, the sky behind what it sees and the haze in
// between. `shadow_focus` and `shadow_reach` (half extents in x and y) give
// the part of the plane of play that the sun's shadow map covers; none while
// the reach is 0.
struct SceneView {
    glm::mat4 view_proj{1.0f};
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec4 sky_top{0.0f};
    Vec4 sky_horizon{0.0f};
    Vec2 fog{0.0f};
    Vec3 shadow_focus{0.0f};
    Vec2 shadow_reach{0.0f};
};

// The 3D pass: sky gradient, the mesh renderers of every active object seen
// by the scene's main camera, shaded by their surface's pattern, lit by the
// scene's light with the shadows it casts (a shadow map over the camera's
// view), faded into the distance, with soft round contact shadows under the
// meshes that ask for them, and the particles over them.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures) : m_textures(textures) {}
    bool init(std::string& error);
    // The sun's shadow map; contact shadows stay either way.
    void set_shadows(bool on) { m_shadows = on; }
    // Through the scene's main camera into the bound framebuffer.
    void draw(const Scene* scene, glm::ivec2 size);
    void draw(const Scene& scene, glm::ivec2 size, const SceneView& view);
    int draw_calls() const { return m_draw_calls; }
    // Why a mesh program variant could not be built (it is drawn plain); empty if none failed.
    const std::string& error() const { return m_error; }

private:
    struct Item {
        const Object* object;
        const MeshRenderer* mesh;
        Primitive kind;
        glm::mat4 model;
        Vec3 box_min, box_max;
        GLuint texture;
        float depth;
        // Of the main pass; the shadow map picks its own.
        Detail detail;
    };
    struct Lighting {
        Vec3 to_light{0.0f};
        Vec3 color{0.0f};
        Vec3 ambient{0.0f};
    };
    struct Mesh {
        GlVertexArray vao;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei count = 0;
    };

    void collect(const Object& o, const glm::mat4& parent, Lighting& light, bool& lit_found);
    void draw_sky(const Vec4& top, const Vec4& horizon);
    static int variant_index(Material material, bool edge, bool shadowed, bool textured);
    bool make_variant(int index, std::string& error);
    void use_variant(Material material, bool edge, bool shadowed, bool textured);
    void draw_item(const Item& item);
    // Whether any of the item's surface falls inside the frame's shadow map,
    // which answers "lit" for all beyond it.
    bool within_shadow_map(const Item& item) const;
    void draw_contact_shadows();
    // Renders the shadow casters' depth as the sun sees them; returns the
    // matrix from world to shadow-map coordinates.
    glm::mat4 draw_shadow_map(const SceneView& sight, const Vec3& to_light);
    bool make_shadow_map(std::string& error);

    TextureCache& m_textures;
    ParticleRenderer m_particles;
    GlProgram m_depth_program;
    GlProgram m_sky_program;
    GlTexture m_shadow_map;
    GlFramebuffer m_shadow_target;
    bool m_shadows = true;
    glm::mat4 m_shadow_matrix{1.0f};
    Vec3 m_shadow_focus{0.0f};
    Vec3 m_shadow_light{0.0f};
    // Frames the shadow map is still used for before it is drawn again.
    int m_shadow_fresh = 0;
    GlVertexArray m_sky_vao;
    const Mesh& mesh(Primitive kind, Detail detail) const {
        return m_meshes[static_cast<std::size_t>(detail)][static_cast<std::size_t>(kind)];
    }
    std::array<std::array<Mesh, k_primitive_count>, k_detail_count> m_meshes;
    std::vector<Item> m_items;
    int m_draw_calls = 0;

    struct Uniforms {
        GLint view_proj, model, normal_matrix, color, tiling, lit, mode, to_light, light_color, ambient;
        GLint edge, eye, fog_color, fog, shadow_matrix, shadow_texel, shadow_map, texture, edge_top;
    } m_u{};
    GLint m_depth_view_proj = -1, m_depth_model = -1;
    // A variant of the mesh program for each material, with and without a
    // top edge, the shadow lookup and the texture; made when first needed.
    struct MeshProgram {
        GlProgram program;
        Uniforms u{};
        bool failed = false;
        // The frame whose shared uniforms it holds.
        unsigned long frame = 0;
    };
    std::array<MeshProgram, k_material_count * 8> m_variants;
    GLuint m_program_in_use = 0;
    std::string m_error;
    struct Frame {
        unsigned long number = 0;
        glm::mat4 view_proj{1.0f};
        Lighting light;
        Vec3 eye{0.0f};
        Vec3 fog_color{0.0f};
        Vec2 fog{0.0f};
        bool shadowed = false;
        glm::mat4 shadow_matrix{1.0f};
    } m_frame;
    GLint m_sky_top = -1, m_sky_horizon = -1;
};

} // namespace engine
