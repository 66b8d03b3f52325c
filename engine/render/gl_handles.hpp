#pragma once

#include "engine/render/gl.hpp"

#include <string>
#include <utility>

namespace engine {

// Owns one GL name and deletes it with `Delete`; movable, not copyable.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint id) : m_id(id) {}
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& o) noexcept : m_id(std::exchange(o.m_id, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            reset();
            m_id = std::exchange(o.m_id, 0);
        }
        return *this;
    }
    ~GlName() { reset(); }

    GLuint get() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    void reset() {
        if (m_id) Delete(m_id);
        m_id = 0;
    }

private:
    GLuint m_id = 0;
};

void delete_buffer(GLuint id);
void delete_vertex_array(GLuint id);
void delete_texture(GLuint id);
void delete_program(GLuint id);
void delete_framebuffer(GLuint id);
void delete_renderbuffer(GLuint id);

using GlBuffer = GlName<delete_buffer>;
using GlVertexArray = GlName<delete_vertex_array>;
using GlTexture = GlName<delete_texture>;
using GlProgram = GlName<delete_program>;
using GlFramebuffer = GlName<delete_framebuffer>;
using GlRenderbuffer = GlName<delete_renderbuffer>;

// Compiles and links a vertex and fragment shader; on failure returns an
// empty program and the driver's message in `error`.
GlProgram link_program(const char* vertex_source, const char* fragment_source, std::string& error);

// An RGBA texture from pixels with rows top to bottom.
GlTexture upload_rgba(int width, int height, const void* pixels, bool mipmaps);

} // namespace engine
