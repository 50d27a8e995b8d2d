#pragma once

// The bounds of the physics world's Bullet objects in a uniform grid over the ground plane,
// for the scene queries: a crowd packs thousands of moving bodies into knots, which makes
// Bullet's bounding-volume trees slow to walk. Only the physics sources include this header.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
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
    // Calls visit(entry) for each of those objects once, until it returns true; returns
    // whether it did.
    template <class Visit>
    bool visitAlongSegment(const btVector3& from, const btVector3& to, const btVector3& grow,
                           Visit&& visit) const;

private:
    static bool segmentMeetsBox(const btVector3& from, const btVector3& way, const btVector3& lo,
                                const btVector3& hi);
    // The cells of one column (x) that the segment's stretch over it spans; false if none.
    bool rowsOfColumn(int x, const btVector3& from, const btVector3& way, float growX,
                      float growZ, int& z0, int& z1) const;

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

template <class Visit>
bool BodyGrid::visitAlongSegment(const btVector3& from, const btVector3& to,
                                 const btVector3& grow, Visit&& visit) const {
    const btVector3 way = to - from;
    // An entry over several cells of the walk is met in each: each query marks what it met.
    thread_local std::vector<std::uint32_t> metBy;
    thread_local std::uint32_t query = 0;
    if (++query == 0) {
        std::fill(metBy.begin(), metBy.end(), 0u);
        query = 1;
    }
    if (metBy.size() < entries_.size()) metBy.resize(entries_.size(), 0u);
    const auto meets = [&](const Entry& e) {
        const auto slot = static_cast<std::size_t>(&e - entries_.data());
        if (metBy[slot] == query) return false;
        metBy[slot] = query;
        return segmentMeetsBox(from, way, e.lo - grow, e.hi + grow);
    };
    for (const std::uint32_t slot : big_)
        if (meets(entries_[slot]) && visit(entries_[slot])) return true;
    constexpr float kSlack = 1e-3f;  // rounding room of the walk over cells
    const float growX = grow.x() + kSlack;
    const float growZ = grow.z() + kSlack;
    const int x0 = cellOf(std::min(from.x(), to.x()) - growX);
    const int x1 = cellOf(std::max(from.x(), to.x()) + growX);
    if (static_cast<long>(x1) - x0 + 1 > static_cast<long>(cells_.size())) {
        // A segment over more columns than there are cells: every entry is looked at once.
        for (const Entry& e : entries_)
            if (e.object && !e.big && meets(e) && visit(e)) return true;
        return false;
    }
    for (int x = x0; x <= x1; ++x) {
        int z0 = 0;
        int z1 = 0;
        if (!rowsOfColumn(x, from, way, growX, growZ, z0, z1)) continue;
        for (int z = z0; z <= z1; ++z) {
            const auto cell = cells_.find(key(x, z));
            if (cell == cells_.end()) continue;
            for (const std::uint32_t slot : cell->second)
                if (meets(entries_[slot]) && visit(entries_[slot])) return true;
        }
    }
    return false;
}

}  // namespace platform
