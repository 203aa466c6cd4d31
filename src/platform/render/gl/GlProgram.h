#pragma once
#include <stdexcept>
#include <string>

#include "platform/render/gl/Gl.h"

namespace rt {

// A shader that would not compile or link; the message names the shader and quotes the driver.
class ShaderError : public std::runtime_error {
public:
    explicit ShaderError(const std::string& what) : std::runtime_error(what) {}
};

// A linked vertex + fragment program. The sources are written in the common subset of GLSL 3.30
// and GLSL ES 3.00 without a #version line; the right header is put in front here, then
// `defines` (lines of "#define NAME VALUE") before each source.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
              const std::string& defines = {});
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    static const char* versionHeader();

private:
    GLuint id_ = 0;
};

} // namespace rt
