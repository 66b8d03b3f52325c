/*
 * Expands each visible particle into six world-space vertices on the CPU, streams them into one
 * buffer and draws them together with blending. init must have succeeded, with the GL context
 * current, before draw is called, since draw uses the program, vertex array and buffer made there.
 * A quad's corner coordinates travel through the vertex shader to the fragment shader, which fades
 * the square into a disc. After drawing, blending and face culling are off and depth writes are
 * on.
 */
#include "engine/render/particle_renderer.hpp"

#include "engine/core/scene.hpp"
#include "engine/fx/particle_emitter.hpp"
#include "engine/fx/particle_system.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace engine {

namespace {

const char* const k_vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Full in the middle, fading out toward the rim of the disc.
const char* const k_fs = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 frag;
void main() {
    float a = v_color.a * (1.0 - smoothstep(0.45, 1.0, length(v_corner)));
    if (a < 0.01) discard;
    frag = vec4(v_color.rgb, a);
}
)";

// Two triangles sharing a diagonal. Distance 1 from the middle is the rim, so the corners, at
// about 1.41, are discarded by the shader; at 0.725 the alpha is halved.
constexpr Vec2 k_corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

} // namespace

bool ParticleRenderer::init(std::string& error) {
    m_program = link_program(k_vs, k_fs, error);
    if (!m_program) return false;
    m_view_proj = glGetUniformLocation(m_program.get(), "u_view_proj");
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    m_vao = GlVertexArray(id);
    glBindVertexArray(id);
    glGenBuffers(1, &id);
    m_buffer = GlBuffer(id);
    // Must be bound before the attribute pointers are set, because the vertex array records the
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

int ParticleRenderer::draw(const Scene& scene, const glm::mat4& view_proj, const Vec3& forward) {
    const auto* system = scene.system<ParticleSystem>();
    if (!system) return 0;
    const Vec3 across = glm::cross(k_up, forward);
    // Looking straight up or down makes the cross product vanish, and normalizing it would divide
    // by zero. `forward` should have unit length, since `up` takes its length.
    const Vec3 right = glm::length(across) > 1e-4f ? glm::normalize(across) : k_right;
    const Vec3 up = glm::cross(forward, right);
    m_vertices.clear();
    for (const ParticleEmitter* e : system->emitters()) {
        if (!e || !e->active_and_enabled()) continue;
        for (const ParticleEmitter::Particle& p : e->particles()) {
            const float half = 0.5f * e->size_of(p);
            const Vec4 color = e->color_of(p);
            if (half <= 0.0f || color.a <= 0.0f) continue;
            for (const Vec2& c : k_corners)
                m_vertices.push_back({p.position + (c.x * right + c.y * up) * half, c, color});
        }
    }
    if (m_vertices.empty()) return 0;

    glUseProgram(m_program.get());
    glUniformMatrix4fv(m_view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    glBindVertexArray(m_vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Quads still test depth but do not write it, or a near one would cut holes in those drawn
    // after it. Writing is restored below because glClear obeys this mask too.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

} // namespace engine
