#pragma once

#include <string>

namespace platform {

// A linked OpenGL shader program from a vertex and a fragment source; a source that does
// not compile or link is logged as an error naming `what`, and the program stays empty.
// Needs the window's OpenGL context to be current while it lives.
class GlProgram {
  public:
    GlProgram(const std::string& what, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool ready() const { return id_ != 0; }
    unsigned id() const { return id_; }
    int uniform(const char* name) const;

  private:
    unsigned id_ = 0;
};

}  // namespace platform
