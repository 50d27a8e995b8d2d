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
    // What a query needs of an object, kept in every cell it covers.
    struct Entry {
        float lo[3];  // the object's bounds, padded
        float hi[3];
        int cellX = 0;  // its first column, and its rows (both ends included)
        int cellZ0 = 0;
        int cellZ1 = 0;
        std::uint32_t slot = 0;
    };
    struct Object {
        btCollisionObject* object = nullptr;  // null: a free slot
        std::uint64_t order = 0;              // the object's order key
        // An object of one shape (alone, or the one child of a compound) keeps it with its
        // pose in the world, worked out as the queries would work it out.
        const btCollisionShape* shape = nullptr;
        btTransform pose = btTransform::getIdentity();
        Entry entry;
        int cellX1 = -1;   // its last column
        bool big = false;  // too big for the cells: kept in a list of its own
        // Where its entry is in each of its cells (column by column), when it has few.
        static constexpr int Indexed = 4;
        bool indexed = false;
        std::uint32_t at[Indexed] = {};
    };

    // Bounds are padded by this much, so every point an exact test can hit lies well inside.
    static constexpr float Padding = 0.05f;

    // cellSize: metres along x and z.
    explicit BodyGrid(float cellSize);

    // Puts the object where its shape and world transform are now (it may already be in).
    void place(btCollisionObject& object, std::uint64_t order);
    void remove(btCollisionObject& object);
    // The padded bounds the grid keeps for an object it holds.
    const Entry& entryOf(const btCollisionObject& object) const {
        return objects_[static_cast<std::size_t>(object.getUserIndex3())].entry;
    }
    std::size_t size() const { return count_; }

    // Appends each object whose bounds meet the box, once.
    void overlapping(const btVector3& lo, const btVector3& hi,
                     std::vector<const Object*>& out) const;
    // Appends each object whose bounds, grown by grow on each axis, meet the segment, once.
    void alongSegment(const btVector3& from, const btVector3& to, const btVector3& grow,
                      std::vector<const Object*>& out) const;
    // Calls visit(object) for each of those objects once, until it returns true; returns
    // whether it did.
    template <class Visit>
    bool visitAlongSegment(const btVector3& from, const btVector3& to, const btVector3& grow,
                           Visit&& visit) const;

private:
    using CellKey = std::uint64_t;
    static CellKey key(int x, int z);
    int cellOf(float coordinate) const;
    void link(std::uint32_t slot);
    void unlink(std::uint32_t slot);
    static void keepShape(Object& o);
    // The place of cell (x, z) among the object's cells.
    static int cellIndex(const Object& o, int x, int z);
    // Where the object's entry is in the list of cell (x, z).
    std::size_t entryAt(const Object& o, int x, int z, const std::vector<Entry>& list) const;
    // The rows of column x that the segment's stretch over it spans; false if none.
    bool rowsOfColumn(int x, const btVector3& from, const btVector3& way, float growX,
                      float growZ, int& z0, int& z1) const;
    static bool segmentMeetsBox(const btVector3& from, const btVector3& way, const float* lo,
                                const float* hi, const btVector3& grow);

    float cellSize_;
    float inverseCell_;
    std::vector<Object> objects_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> big_;
    std::unordered_map<CellKey, std::vector<Entry>> cells_;
    std::size_t count_ = 0;
};

template <class Visit>
bool BodyGrid::visitAlongSegment(const btVector3& from, const btVector3& to,
                                 const btVector3& grow, Visit&& visit) const {
    const btVector3 way = to - from;
    for (const Entry& e : big_)
        if (segmentMeetsBox(from, way, e.lo, e.hi, grow) && visit(objects_[e.slot])) return true;
    constexpr float kSlack = 1e-3f;  // rounding room of the walk over cells
    const float growX = grow.x() + kSlack;
    const float growZ = grow.z() + kSlack;
    const int x0 = cellOf(std::min(from.x(), to.x()) - growX);
    const int x1 = cellOf(std::max(from.x(), to.x()) + growX);
    if (static_cast<long>(x1) - x0 + 1 > static_cast<long>(cells_.size())) {
        // A segment over more columns than there are cells: every object is looked at once.
        for (const Object& o : objects_)
            if (o.object && !o.big && segmentMeetsBox(from, way, o.entry.lo, o.entry.hi, grow) &&
                visit(o))
                return true;
        return false;
    }
    // The stretches over neighbouring columns overlap, and an object's rows are one run: an
    // object met in this column was met in the one before if its rows meet that column's.
    bool before = false;
    int beforeZ0 = 0;
    int beforeZ1 = 0;
    for (int x = x0; x <= x1; ++x) {
        int z0 = 0;
        int z1 = 0;
        if (!rowsOfColumn(x, from, way, growX, growZ, z0, z1)) {
            before = false;
            continue;
        }
        for (int z = z0; z <= z1; ++z) {
            const auto cell = cells_.find(key(x, z));
            if (cell == cells_.end()) continue;
            for (const Entry& e : cell->second) {
                if (z != std::max(e.cellZ0, z0)) continue;  // met lower in this column
                if (before && x > e.cellX && e.cellZ0 <= beforeZ1 && e.cellZ1 >= beforeZ0)
                    continue;  // met in the column before
                if (segmentMeetsBox(from, way, e.lo, e.hi, grow) && visit(objects_[e.slot]))
                    return true;
            }
        }
        before = true;
        beforeZ0 = z0;
        beforeZ1 = z1;
    }
    return false;
}

}  // namespace platform
