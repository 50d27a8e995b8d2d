/*
 * Flattens a model's parts into one interleaved vertex buffer and describes its layout in a vertex
 * array, so drawing needs only a bind and one call. Both constructors go through upload(), which
 * also works out the bounding sphere; the destructor frees the two OpenGL objects.
 */
#include "platform/window/gpu_mesh.hpp"

#include <algorithm>
#include <vector>

#include "platform/window/gl.hpp"

namespace platform {

namespace {
constexpr int kFloatsPerCorner = 11;  // position 3, normal 3, colour 3, paint 1, part 1
}

// Wrapped as a model of its own, a single part gets number 0 on all its corners.
GpuMesh::GpuMesh(const ModelPart& part) { upload(Model::of(part)); }

GpuMesh::GpuMesh(const Model& model) { upload(model); }

void GpuMesh::upload(const Model& model) {
    std::vector<float> data;
    data.reserve(model.vertexCount() * kFloatsPerCorner);
    for (std::size_t index = 0; index < model.parts.size(); ++index) {
        const ModelPart& part = model.parts[index];
        for (std::size_t i = 0; i < part.vertexCount(); ++i) {
            const Vector3& p = part.positions[i];
            const Vector3& n = part.normals[i];
            const Color& c = part.colors[i];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b,
                                     static_cast<float>(part.paints[i]),
                                     static_cast<float>(index)});
        }
    }
    vertexCount_ = static_cast<int>(model.vertexCount());
    // Stays at least 1 even for a model without parts.
    partCount_ = std::max<int>(1, static_cast<int>(model.parts.size()));
    Vector3 size;
    model.bounds(boundsCentre_, size);
    // The radius grows to the farthest corner from the centre, so the sphere encloses them all.
    for (const ModelPart& part : model.parts)
        for (const Vector3& p : part.positions)
            boundsRadius_ = std::max(boundsRadius_, Vector3::distance(p, boundsCentre_));
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                 data.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerCorner * sizeof(float);
    const int sizes[] = {3, 3, 3, 1, 1};
    // Counted in floats: the attributes start at 0, 3, 6, 9 and 10, or bytes 0, 12, 24, 36 and 40
    // of a 44-byte stride. The sizes must add up to kFloatsPerCorner and match the order of the
    // insert above.
    std::size_t offset = 0;
    for (unsigned attribute = 0; attribute < 5; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::draw() const {
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
}

// The buffer holds nothing per copy, so whatever sets the copies apart must reach the shader
// another way.
void GpuMesh::drawInstances(int count) const {
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount_, count);
}

}  // namespace platform
