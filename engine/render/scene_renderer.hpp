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

// Where a pass looks from and the sky behind what it sees.
struct SceneView {
    glm::mat4 view_proj{1.0f};
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec4 sky_top{0.0f};
    Vec4 sky_horizon{0.0f};
};

// The 3D pass: sky gradient, the mesh renderers of every active object seen
// by the scene's main camera, lit by the scene's light, with soft round
// shadows under the meshes that cast them, and the particles over them.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures) : m_textures(textures) {}
    bool init(std::string& error);
    // Through the scene's main camera into the bound framebuffer.
    void draw(const Scene* scene, glm::ivec2 size);
    void draw(const Scene& scene, glm::ivec2 size, const SceneView& view);
    int draw_calls() const { return m_draw_calls; }

private:
    struct Item {
        const Object* object;
        const MeshRenderer* mesh;
        Primitive kind;
        glm::mat4 model;
        Vec3 box_min, box_max;
        GLuint texture;
        float depth;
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
    void draw_item(const Item& item);
    void draw_shadows();

    TextureCache& m_textures;
    ParticleRenderer m_particles;
    GlProgram m_mesh_program;
    GlProgram m_sky_program;
    GlVertexArray m_sky_vao;
    std::array<Mesh, k_primitive_count> m_meshes;
    std::vector<Item> m_items;
    int m_draw_calls = 0;

    struct Uniforms {
        GLint view_proj, model, normal_matrix, color, tiling, textured, lit, mode, to_light, light_color, ambient;
    } m_u{};
    GLint m_sky_top = -1, m_sky_horizon = -1;
};

} // namespace engine
