/*
 * Files the padded bounds of collision objects under the cells of an x-z grid, so that box and
 * segment queries look mainly at nearby ones. Each object has a slot in objects_, its number kept
 * in the Bullet object's third user index, and a copy of its entry stands in each cell it covers,
 * or in big_ when it covers too many. Slots, copies and stored positions must change together.
 * Queries return pointers into objects_, which a later place can move or change.
 */
#include "platform/physics/body_grid.hpp"

#include <cmath>
#include <limits>

#include "platform/physics/bullet_conversions.hpp"

namespace platform {

namespace {

// An object over more cells than this (a ground, a long wall) goes to the list of big ones.
constexpr long kMostCells = 256;
// Rounding room of the walks over cells; the padding keeps every hit far inside anyway.
constexpr float kSlack = 1e-3f;

bool boxesMeet(const float* aLo, const float* aHi, const btVector3& bLo, const btVector3& bHi) {
    return aLo[0] <= bHi.x() && bLo.x() <= aHi[0] && aLo[1] <= bHi.y() && bLo.y() <= aHi[1] &&
           aLo[2] <= bHi.z() && bLo.z() <= aHi[2];
}

}  // namespace

BodyGrid::BodyGrid(float cellSize) : cellSize_(cellSize), inverseCell_(1.0f / cellSize) {}

// Clips the segment from + way * t, with t from 0 to 1, against the box one axis at a time and
// keeps the stretch inside all three. On an axis with from 0, way 10, box 4 to 6 and grow 1, t
// runs from 0.3 to 0.7.
bool BodyGrid::segmentMeetsBox(const btVector3& from, const btVector3& way, const float* lo,
                               const float* hi, const btVector3& grow) {
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float boxLo = lo[i] - grow[i];
        const float boxHi = hi[i] + grow[i];
        // Dividing by a near-zero step would give huge or undefined values, so here the start
        // alone decides.
        if (std::fabs(way[i]) < kParallel) {
            if (from[i] < boxLo || from[i] > boxHi) return false;
            continue;
        }
        float t1 = (boxLo - from[i]) / way[i];
        float t2 = (boxHi - from[i]) / way[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        // Rounding room in parameter space, so a grazing segment is never lost.
        if (enter > leave + 1e-5f) return false;
    }
    return true;
}

bool BodyGrid::rowsOfColumn(int x, const btVector3& from, const btVector3& way, float growX,
                            float growZ, int& z0, int& z1) const {
    // The stretch of the segment over this column (grown), and the rows it spans there.
    float t0 = 0.0f;
    float t1 = 1.0f;
    if (std::fabs(way.x()) >= kParallel) {
        t0 = (static_cast<float>(x) * cellSize_ - growX - from.x()) / way.x();
        t1 = (static_cast<float>(x + 1) * cellSize_ + growX - from.x()) / way.x();
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0f);
        t1 = std::min(t1, 1.0f);
        if (t0 > t1) return false;
    }
    const float za = from.z() + way.z() * t0;
    const float zb = from.z() + way.z() * t1;
    // With 2 m cells, no growth and a segment from (0, 0) to (4, 8) in x and z, column 0 holds t
    // from 0 to 0.5, so z from 0 to 4 and rows 0 to 2.
    z0 = cellOf(std::min(za, zb) - growZ);
    z1 = cellOf(std::max(za, zb) + growZ);
    return true;
}

BodyGrid::CellKey BodyGrid::key(int x, int z) {
    // The row goes through an unsigned 32-bit value, or a negative one would spread its sign bits
    // over the column's half; (1, -1) becomes 0x1ffffffff.
    return (static_cast<CellKey>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}

int BodyGrid::cellOf(float coordinate) const {
    // Far-away or broken coordinates land in the outermost cells rather than overflowing.
    const float cell = std::floor(coordinate * inverseCell_);
    constexpr float kLimit = 1 << 28;
    // The negated comparison also catches NaN, which fails every ordering test, and sends it to
    // the lowest cell.
    if (!(cell > -kLimit)) return -(1 << 28);
    if (!(cell < kLimit)) return 1 << 28;
    return static_cast<int>(cell);
}

// A negative third user index means the object has no slot yet. A move within the same cells
// overwrites the copies in place; any other move unlinks the object and links it again.
void BodyGrid::place(btCollisionObject& object, std::uint64_t order) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    Entry entry;
    for (int i = 0; i < 3; ++i) {
        entry.lo[i] = lo[i] - Padding;
        entry.hi[i] = hi[i] + Padding;
    }
    entry.cellX = cellOf(entry.lo[0]);
    entry.cellZ0 = cellOf(entry.lo[2]);
    entry.cellZ1 = cellOf(entry.hi[2]);
    const int cellX1 = cellOf(entry.hi[0]);
    // An object over columns 2 to 3 and rows 5 to 7 covers 2 * 3 = 6 cells: few enough for the
    // grid, too many for stored positions.
    const long cells = (static_cast<long>(cellX1) - entry.cellX + 1) *
                       (static_cast<long>(entry.cellZ1) - entry.cellZ0 + 1);
    const bool big = cells > kMostCells || !std::isfinite(lo.x()) || !std::isfinite(hi.x()) ||
                     !std::isfinite(lo.z()) || !std::isfinite(hi.z());

    std::uint32_t slot = 0;
    if (object.getUserIndex3() >= 0) {
        slot = static_cast<std::uint32_t>(object.getUserIndex3());
        Object& o = objects_[slot];
        o.order = order;
        entry.slot = slot;
        if (o.big == big && o.entry.cellX == entry.cellX && o.cellX1 == cellX1 &&
            o.entry.cellZ0 == entry.cellZ0 && o.entry.cellZ1 == entry.cellZ1) {
            // The same cells: only the bounds change, in each of them.
            o.entry = entry;
            keepShape(o);
            if (big) {
                big_[entryAt(o, 0, 0, big_)] = entry;
                return;
            }
            for (int x = entry.cellX; x <= cellX1; ++x)
                for (int z = entry.cellZ0; z <= entry.cellZ1; ++z) {
                    std::vector<Entry>& list = cells_[key(x, z)];
                    list[entryAt(o, x, z, list)] = entry;
                }
            return;
        }
        // Must come before the new entry is stored, since the old cells are found from the entry
        // still in the slot.
        unlink(slot);
    } else {
        if (free_.empty()) {
            slot = static_cast<std::uint32_t>(objects_.size());
            objects_.emplace_back();
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        object.setUserIndex3(static_cast<int>(slot));
        ++count_;
        objects_[slot].object = &object;
        objects_[slot].order = order;
    }
    // Taken only now, because emplace_back above may have moved the objects.
    Object& o = objects_[slot];
    entry.slot = slot;
    o.entry = entry;
    keepShape(o);
    o.cellX1 = cellX1;
    o.big = big;
    o.indexed = !big && cells <= Object::Indexed;
    link(slot);
}

// Leaves the shape null unless there is exactly one, so none remains from an earlier placing. This
// must run on every placing, as the pose can change while the cells stay the same.
void BodyGrid::keepShape(Object& o) {
    const btCollisionShape* shape = o.object->getCollisionShape();
    o.shape = nullptr;
    // Only the shapes of colliders (they point at theirs) count, not a body's empty one.
    if (!shape->isCompound()) {
        if (!shape->getUserPointer()) return;
        o.shape = shape;
        o.pose = o.object->getWorldTransform();
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1 || !compound->getChildShape(0)->getUserPointer()) return;
    o.shape = compound->getChildShape(0);
    o.pose = o.object->getWorldTransform() * compound->getChildTransform(0);
}

void BodyGrid::remove(btCollisionObject& object) {
    if (object.getUserIndex3() < 0) return;
    const auto slot = static_cast<std::uint32_t>(object.getUserIndex3());
    // Unlinking reads the slot's entry, so it comes before the reset. The reset leaves a null
    // object pointer, by which scans over all objects skip the free slot.
    unlink(slot);
    objects_[slot] = Object{};
    free_.push_back(slot);
    object.setUserIndex3(-1);
    --count_;
}

// Counts column by column: with first column 2 and rows 5 to 6, cell (3, 5) is (3 - 2) * 2 + 0 =
// 2.
int BodyGrid::cellIndex(const Object& o, int x, int z) {
    return (x - o.entry.cellX) * (o.entry.cellZ1 - o.entry.cellZ0 + 1) + (z - o.entry.cellZ0);
}

// Without stored positions the list is searched by slot, and a missing entry gives list.size().
// Big objects are never indexed, so x and z do not matter for them.
std::size_t BodyGrid::entryAt(const Object& o, int x, int z,
                              const std::vector<Entry>& list) const {
    if (o.indexed) return o.at[cellIndex(o, x, z)];
    const std::uint32_t slot = o.entry.slot;
    return static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(), [slot](const Entry& e) { return e.slot == slot; }) -
        list.begin());
}

void BodyGrid::link(std::uint32_t slot) {
    Object& o = objects_[slot];
    if (o.big) {
        big_.push_back(o.entry);
        return;
    }
    for (int x = o.entry.cellX; x <= o.cellX1; ++x)
        for (int z = o.entry.cellZ0; z <= o.entry.cellZ1; ++z) {
            std::vector<Entry>& list = cells_[key(x, z)];
            // Recorded before push_back, while the list's size is still the index the entry will
            // get.
            if (o.indexed) o.at[cellIndex(o, x, z)] = static_cast<std::uint32_t>(list.size());
            list.push_back(o.entry);
        }
}

void BodyGrid::unlink(std::uint32_t slot) {
    const Object& o = objects_[slot];
    // The last entry of the list takes the place of the one leaving.
    const auto drop = [&](std::vector<Entry>& list, int x, int z) {
        const std::size_t at = entryAt(o, x, z, list);
        if (at >= list.size()) return;
        if (at + 1 != list.size()) {
            list[at] = list.back();
            // The entry that fills the gap belongs to another object, whose stored position for
            // this cell would otherwise still point at the old end.
            Object& moved = objects_[list[at].slot];
            if (moved.indexed) moved.at[cellIndex(moved, x, z)] = static_cast<std::uint32_t>(at);
        }
        list.pop_back();
    };
    if (o.big) {
        drop(big_, 0, 0);
        return;
    }
    for (int x = o.entry.cellX; x <= o.cellX1; ++x)
        for (int z = o.entry.cellZ0; z <= o.entry.cellZ1; ++z) {
            const auto cell = cells_.find(key(x, z));
            if (cell == cells_.end()) continue;
            drop(cell->second, x, z);
            // Erasing empty cells keeps cells_.size() the number of occupied cells, which the
            // queries compare with their own range.
            if (cell->second.empty()) cells_.erase(cell);
        }
}

void BodyGrid::overlapping(const btVector3& lo, const btVector3& hi,
                           std::vector<const Object*>& out) const {
    for (const Entry& e : big_)
        if (boxesMeet(e.lo, e.hi, lo, hi)) out.push_back(&objects_[e.slot]);
    const int x0 = cellOf(lo.x() - kSlack);
    const int x1 = cellOf(hi.x() + kSlack);
    const int z0 = cellOf(lo.z() - kSlack);
    const int z1 = cellOf(hi.z() + kSlack);
    // A box over 10 by 10 cells takes this path when 60 are occupied, as 100 lookups would exceed
    // 60.
    if ((static_cast<long>(x1) - x0 + 1) * (static_cast<long>(z1) - z0 + 1) >
        static_cast<long>(cells_.size())) {
        // A box over more cells than there are: every object is looked at once.
        for (const Object& o : objects_)
            if (o.object && !o.big && boxesMeet(o.entry.lo, o.entry.hi, lo, hi))
                out.push_back(&o);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const auto cell = cells_.find(key(x, z));
            if (cell == cells_.end()) continue;
            for (const Entry& e : cell->second) {
                // Each object is reported from the first cell it shares with the box.
                if (x != std::max(e.cellX, x0) || z != std::max(e.cellZ0, z0)) continue;
                if (boxesMeet(e.lo, e.hi, lo, hi)) out.push_back(&objects_[e.slot]);
            }
        }
}

void BodyGrid::alongSegment(const btVector3& from, const btVector3& to, const btVector3& grow,
                            std::vector<const Object*>& out) const {
    // The callback always returns false, so the walk never stops early and out receives every
    // match.
    visitAlongSegment(from, to, grow, [&out](const Object& o) {
        out.push_back(&o);
        return false;
    });
}

}  // namespace platform
