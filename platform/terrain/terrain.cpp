/*
 * Answers how high the ground is at a world position, from a flat level or a grid of heights
 * stretched over a rectangle. Settings and setters check the grid before storing it, so
 * groundHeight() can index it without further checks. Only the object's position counts; its
 * rotation and scale are not used.
 */
#include "platform/terrain/terrain.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace platform {

namespace {

// The row count is tested first because front() needs a row to exist.
bool validGrid(const std::vector<std::vector<float>>& grid) {
    if (grid.size() < 2 || grid.front().size() < 2) return false;
    for (const auto& row : grid) {
        if (row.size() != grid.front().size()) return false;
        for (float h : row)
            if (!std::isfinite(h)) return false;
    }
    return true;
}

}  // namespace

void Terrain::setSize(float width, float length) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative sizes.
    width_ = std::max(0.0f, width);
    length_ = std::max(0.0f, length);
}

bool Terrain::setHeights(std::vector<std::vector<float>> heights) {
    if (!validGrid(heights)) return false;
    heights_ = std::move(heights);
    return true;
}

float Terrain::groundHeight(const Vector3& worldPosition) const {
    const Vector3 origin = transform().position();
    if (heights_.empty()) return origin.y;
    const std::size_t rows = heights_.size();
    const std::size_t columns = heights_.front().size();
    // Grid coordinates, clamped to the rectangle.
    const float u = width_ > 0.0f ? Mathf::clamp01((worldPosition.x - origin.x) / width_) : 0.0f;
    const float v = length_ > 0.0f ? Mathf::clamp01((worldPosition.z - origin.z) / length_) : 0.0f;
    // For a width of 200 and 3 columns, a point 150 along x has u = 0.75 and gx = 1.5: halfway
    // between columns 1 and 2.
    const float gx = u * static_cast<float>(columns - 1);
    const float gz = v * static_cast<float>(rows - 1);
    // Capped at the last cell so that x0 + 1 exists. At the far edge of 3 columns gx = 2, x0
    // becomes 1 and fx 1, which yields column 2 exactly.
    const std::size_t x0 = std::min(static_cast<std::size_t>(gx), columns - 2);
    const std::size_t z0 = std::min(static_cast<std::size_t>(gz), rows - 2);
    const float fx = gx - static_cast<float>(x0);
    const float fz = gz - static_cast<float>(z0);
    const float nearRow = Mathf::lerpUnclamped(heights_[z0][x0], heights_[z0][x0 + 1], fx);
    const float farRow = Mathf::lerpUnclamped(heights_[z0 + 1][x0], heights_[z0 + 1][x0 + 1], fx);
    return origin.y + Mathf::lerpUnclamped(nearRow, farRow, fz);
}

Terrain* Terrain::activeTerrain(const World& world) {
    for (Terrain* terrain : world.findObjectsOfType<Terrain>())
        if (terrain->enabled()) return terrain;
    return nullptr;
}

void Terrain::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    // Starts from the current size, so a setting that is left out keeps its value, and a negative
    // one leaves both unchanged.
    float width = width_, length = length_;
    reader.read(settings, "width", width);
    reader.read(settings, "length", length);
    if (width < 0.0f || length < 0.0f)
        reader.error("width", "and \"length\" must not be negative");
    else
        setSize(width, length);
    std::vector<std::vector<float>> grid;
    if (reader.read(settings, "heights", grid) && !setHeights(std::move(grid)))
        reader.error("heights", "must be rows of equal length, at least 2 by 2, of finite numbers");
}

}  // namespace platform
