#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

// Where a corner of a model takes its colour from: its own colour, or its own colour times
// one of the colours of the material it is drawn with (a rooster's body in its country's
// first colour, its wings in the second...).
enum class Paint : std::uint8_t { Own = 0, First = 1, Second = 2, Third = 3 };

// One movable piece of a model: triangles (three corners each, no index list) in the
// model's own space, and the point the piece turns about when it is posed.
struct ModelPart {
    std::string name;
    Vector3 pivot;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Paint> paints;

    std::size_t vertexCount() const { return positions.size(); }
    // The smallest box round every corner: centre and size.
    void bounds(Vector3& centre, Vector3& size) const;
};

// A model made in code: named parts, drawn together at their object's transform; a
// ModelPose on the object (or above it) turns and moves the parts.
struct Model {
    std::vector<ModelPart> parts;
    // The colours of the three paints when it is drawn without a material.
    std::array<Color, 3> paints{Color::white(), Color::white(), Color::white()};
    // Drawn instead from distantFrom metres away from the camera on, in the same paints and
    // unposed; none when null.
    std::shared_ptr<const Model> distant;
    float distantFrom = 0.0f;

    // A model of one part.
    static Model of(ModelPart part);

    const ModelPart* part(std::string_view name) const;
    std::size_t vertexCount() const;
    // The smallest box round every corner: centre and size.
    void bounds(Vector3& centre, Vector3& size) const;
};

}  // namespace platform
