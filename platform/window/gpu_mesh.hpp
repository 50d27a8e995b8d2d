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
    // A sphere round every corner, in the part's own space, for skipping what is out of view.
    const Vector3& boundsCentre() const { return boundsCentre_; }
    float boundsRadius() const { return boundsRadius_; }

  private:
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    int vertexCount_ = 0;
    Vector3 boundsCentre_;
    float boundsRadius_ = 0.0f;
};

}  // namespace platform
