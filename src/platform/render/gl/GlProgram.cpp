/*
 * Builds an OpenGL program from vertex and fragment source and owns its handle. The constructor
 * compiles both stages through one helper, links them, and throws ShaderError with the driver's
 * log on the first failure, having deleted the GL objects made so far. An id of 0 means no
 * program, which is how a moved-from object avoids a second delete.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

namespace rt {

namespace {

GLuint compile(const std::string& name, GLenum kind, const std::string& body, const std::string& defines) {
    // GLSL wants #version ahead of everything but comments and blank space, so the defines follow
    // it.
    std::string source = std::string(GlProgram::versionHeader()) + defines + body;
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The driver reports length 0 when it has no log; one zeroed char still makes data() a
        // valid empty string.
        std::vector<char> log(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        glDeleteShader(s);
        throw ShaderError("the " + std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
                          name + "' does not compile: " + log.data());
    }
    return s;
}

} // namespace

const char* GlProgram::versionHeader() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
    return "#version 330 core\n";
#endif
}

GlProgram::GlProgram(const std::string& name, const std::string& vs, const std::string& fs, const std::string& defines) {
    GLuint v = compile(name, GL_VERTEX_SHADER, vs, defines);
    GLuint f = 0;
    try {
        f = compile(name, GL_FRAGMENT_SHADER, fs, defines);
    } catch (...) {
        glDeleteShader(v);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // An attached shader is only flagged here and goes when the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len > 1 ? len : 1));
        glGetProgramInfoLog(id_, GLsizei(log.size()), nullptr, log.data());
        glDeleteProgram(id_);
        // A throwing constructor never reaches the destructor, so the program is deleted just
        // above.
        id_ = 0;
        throw ShaderError("the shaders of '" + name + "' do not link: " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

} // namespace rt
