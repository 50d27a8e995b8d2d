#pragma once

#include "platform/render/model.hpp"

namespace platform {

// Triangles uploaded for drawing: position, normal, colour and paint slot per corner.
// Needs the window's OpenGL context to be current while it lives.
class GpuMesh {
  public:
    explicit GpuMesh(const ModelPart& part);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void draw() const;
    int vertexCount() const { return vertexCount_; }

  private:
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    int vertexCount_ = 0;
};

}  // namespace platform
