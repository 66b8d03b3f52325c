#pragma once

#include "engine/core/math.hpp"
#include "engine/render/gl_handles.hpp"

#include <string>
#include <vector>

namespace engine {

class Scene;

// Draws the live particles of a scene's shown emitters as soft round quads
// turned to the camera, blended over the scene and hidden behind solid
// meshes, in one draw call.
class ParticleRenderer {
public:
    bool init(std::string& error);
    // `forward` is where the eye looks; the quads stand upright across it.
    // Returns the draw calls made (0 with nothing alive).
    int draw(const Scene& scene, const glm::mat4& view_proj, const Vec3& forward);

private:
    struct Vertex {
        Vec3 position;
        Vec2 corner;
        Vec4 color;
    };

    GlProgram m_program;
    GlVertexArray m_vao;
    GlBuffer m_buffer;
    GLint m_view_proj = -1;
    std::vector<Vertex> m_vertices;
};

} // namespace engine
