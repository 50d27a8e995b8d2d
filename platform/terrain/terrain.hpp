#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

class World;

// Ground over a rectangle of width (x) by length (z) starting at its object's position. Flat
// at the object's height, or shaped by a grid of heights in metres above it: rows run along
// z, columns along x, the first row at the near edge (smallest z), spread evenly over the
// rectangle. Between grid points the height is interpolated; outside the rectangle it is
// the height at the nearest edge. Settings: {"width": 200, "length": 200,
// "heights": [[0, 1], [0, 2]]}.
class Terrain : public Component {
public:
    float width() const { return width_; }
    float length() const { return length_; }
    const std::vector<std::vector<float>>& heights() const { return heights_; }
    void setSize(float width, float length);
    // Needs at least 2 by 2 points, every row as long as the first; false (and unchanged)
    // otherwise.
    bool setHeights(std::vector<std::vector<float>> heights);
    void setFlat() { heights_.clear(); }

    // The world height of the ground under a position (its y is ignored).
    float groundHeight(const Vector3& worldPosition) const;

    // The first enabled terrain on an active object, or null.
    static Terrain* activeTerrain(const World& world);

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    float width_ = 1000.0f;
    float length_ = 1000.0f;
    std::vector<std::vector<float>> heights_;  // empty: flat
};

}  // namespace platform
