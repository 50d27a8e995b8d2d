#pragma once

// The bounds of the physics world's Bullet objects in a uniform grid over the ground plane,
// for the scene queries: a crowd packs thousands of moving bodies into knots, which makes
// Bullet's bounding-volume trees slow to walk. Only the physics sources include this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class BodyGrid {
public:
    struct Entry {
        btVector3 lo;  // the object's bounds, padded
        btVector3 hi;
        btCollisionObject* object = nullptr;  // null: a free slot
        std::uint64_t order = 0;              // the object's order key
        int cellLo[2] = {0, 0};               // its cells (x, z), both ends included
        int cellHi[2] = {-1, -1};
        bool big = false;  // too big for the cells: kept in a list of its own
    };

    // Bounds are padded by this much, so every point an exact test can hit lies well inside.
    static constexpr float Padding = 0.05f;

    BodyGrid();

    // Puts the object where its shape and world transform are now (it may already be in).
    void place(btCollisionObject& object, std::uint64_t order);
    void remove(btCollisionObject& object);
    std::size_t size() const { return objects_; }

    // Appends each object whose bounds meet the box, once.
    void overlapping(const btVector3& lo, const btVector3& hi,
                     std::vector<const Entry*>& out) const;
    // Appends each object whose bounds, grown by grow on each axis, meet the segment, once.
    void alongSegment(const btVector3& from, const btVector3& to, const btVector3& grow,
                      std::vector<const Entry*>& out) const;

private:
    using CellKey = std::uint64_t;
    static CellKey key(int x, int z);
    int cellOf(float coordinate) const;
    void link(std::uint32_t slot);
    void unlink(std::uint32_t slot);

    float cellSize_;
    float inverseCell_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> big_;
    std::unordered_map<CellKey, std::vector<std::uint32_t>> cells_;
    std::size_t objects_ = 0;
};

}  // namespace platform
