/*
 * Compiles a vertex and a fragment source, links them into one program and frees the intermediate
 * shader objects. A failure at either stage is logged with the driver's message and leaves the id
 * at zero, which the destructor and uniform() both test, so a failed program can still be queried
 * and destroyed.
 */
#include "platform/window/gl_program.hpp"

#include "platform/core/debug.hpp"
#include "platform/window/gl.hpp"

namespace platform {
namespace {

unsigned compile(const std::string& what, unsigned kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::logError(what + ": a shader did not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& what, const char* vertexSource,
                     const char* fragmentSource) {
    const unsigned vertex = compile(what, GL_VERTEX_SHADER, vertexSource);
    // Compiled even when the vertex source failed, so one run logs the errors of both.
    const unsigned fragment = compile(what, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex && fragment) {
        id_ = glCreateProgram();
        glAttachShader(id_, vertex);
        glAttachShader(id_, fragment);
        glLinkProgram(id_);
        int ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            Debug::logError(what + ": the shaders did not link: " + log);
            glDeleteProgram(id_);
            id_ = 0;
        }
    }
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// -1 is also what OpenGL returns for a name that is not an active uniform, and glUniform calls
// ignore it silently.
int GlProgram::uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

}  // namespace platform
