#pragma once

#include "platform/render/model.hpp"

namespace platform {

// Triangles uploaded for drawing: position, normal, colour, paint slot and part number per
// corner. A whole model goes up as one mesh, its parts numbered in order, so that one draw
// call poses and places every part of many copies. Needs the window's OpenGL context to be
// current while it lives.
class GpuMesh {
  public:
    explicit GpuMesh(const ModelPart& part);
    explicit GpuMesh(const Model& model);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void draw() const;
    void drawInstances(int count) const;
    int vertexCount() const { return vertexCount_; }
    int partCount() const { return partCount_; }
    // A sphere round every corner, in the mesh's own space, for skipping what is out of view.
    const Vector3& boundsCentre() const { return boundsCentre_; }
    float boundsRadius() const { return boundsRadius_; }

  private:
    void upload(const Model& model);

    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    int vertexCount_ = 0;
    int partCount_ = 1;
    Vector3 boundsCentre_;
    float boundsRadius_ = 0.0f;
};

}  // namespace platform
