/*
 * Creates and frees GL objects for the owning handles. link_program() sends each source through
 * for_this_gl() and compile(), then links the two; on failure it returns an empty handle with the
 * driver's log in `error`, which success leaves untouched. upload_rgba() returns a texture with
 * its filtering and wrapping set. All but the source translation needs a current GL context.
 */
#include "engine/render/gl_handles.hpp"

#include <string_view>
#include <vector>

namespace engine {

// GL ignores an id of zero in each of these deletes.
void delete_buffer(GLuint id) { glDeleteBuffers(1, &id); }
void delete_vertex_array(GLuint id) { glDeleteVertexArrays(1, &id); }
void delete_texture(GLuint id) { glDeleteTextures(1, &id); }
void delete_program(GLuint id) { glDeleteProgram(id); }
void delete_framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void delete_renderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }

namespace {

// WebGL 2 speaks GLSL ES 3.00, which is GLSL 3.30 core with default
// precisions: the desktop sources' version line is swapped for ES's and the
// precisions, so every shader is written once. What ES 3.00 lacks beyond that
// (implicit int to float, noperspective) the sources must not use.
std::string for_this_gl(const char* source) {
#ifdef __EMSCRIPTEN__
    const std::string_view text(source);
    if (const std::size_t end = text.find('\n'); text.starts_with("#version") && end != std::string_view::npos)
        return "#version 300 es\n"
               "precision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\nprecision highp sampler2DShadow;\nprecision highp sampler3D;\n" +
               std::string(text.substr(end + 1));
#endif
    return source;
}

GLuint compile(GLenum kind, const char* desktop_source, std::string& error) {
    const auto translated = for_this_gl(desktop_source);
    // Points into `translated`, which must live until glShaderSource() has copied the text.
    const char* source = translated.c_str();
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed byte keeps the text terminated even when the driver reports a log
        // length of 0.
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram link_program(const char* vertex_source, const char* fragment_source, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
    if (!vs) return {};
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
    if (!fs) {
        glDeleteShader(vs);
        return {};
    }
    // Owned by the handle from here on, so the early return below deletes the program.
    GlProgram p(glCreateProgram());
    glAttachShader(p.get(), vs);
    glAttachShader(p.get(), fs);
    glLinkProgram(p.get());
    // An attached shader is only marked for deletion; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p.get(), GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetProgramInfoLog(p.get(), len, nullptr, log.data());
        error = std::string("shader link: ") + log.data();
        return {};
    }
    return p;
}

GlTexture upload_rgba(int width, int height, const void* pixels, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    GlTexture t(id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are read as tightly packed. This setting and the texture binding stay in force after
    // the return.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Must follow the upload, since the smaller levels are computed from level 0.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        // GL's default minifying filter expects mipmaps; without this the texture would be
        // incomplete and not sample its image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return t;
}

} // namespace engine
