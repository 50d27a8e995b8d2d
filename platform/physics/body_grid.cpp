#include "platform/physics/body_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A person's capsule and its neighbours fit in a few cells; the step-aside sweep and the
// late step's rays cross one or two.
constexpr float kCellSize = 2.0f;
// An object over more cells than this (a ground, a long wall) goes to the list of big ones.
constexpr long kMostCells = 256;
// Rounding room of the walks over cells; the padding keeps every hit far inside anyway.
constexpr float kSlack = 1e-3f;
constexpr float kParallel = 1e-12f;

bool boxesMeet(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo,
               const btVector3& bHi) {
    return aLo.x() <= bHi.x() && bLo.x() <= aHi.x() && aLo.y() <= bHi.y() &&
           bLo.y() <= aHi.y() && aLo.z() <= bHi.z() && bLo.z() <= aHi.z();
}

}  // namespace

bool BodyGrid::segmentMeetsBox(const btVector3& from, const btVector3& way, const btVector3& lo,
                     const btVector3& hi) {
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(way[i]) < kParallel) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - from[i]) / way[i];
        float t2 = (hi[i] - from[i]) / way[i];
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
    z0 = cellOf(std::min(za, zb) - growZ);
    z1 = cellOf(std::max(za, zb) + growZ);
    return true;
}

BodyGrid::BodyGrid() : cellSize_(kCellSize), inverseCell_(1.0f / kCellSize) {}

BodyGrid::CellKey BodyGrid::key(int x, int z) {
    return (static_cast<CellKey>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}

int BodyGrid::cellOf(float coordinate) const {
    // Far-away or broken coordinates land in the outermost cells rather than overflowing.
    const float cell = std::floor(coordinate * inverseCell_);
    constexpr float kLimit = 1 << 28;
    if (!(cell > -kLimit)) return -(1 << 28);
    if (!(cell < kLimit)) return 1 << 28;
    return static_cast<int>(cell);
}

void BodyGrid::place(btCollisionObject& object, std::uint64_t order) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 pad(Padding, Padding, Padding);
    lo -= pad;
    hi += pad;
    const int cellLo[2] = {cellOf(lo.x()), cellOf(lo.z())};
    const int cellHi[2] = {cellOf(hi.x()), cellOf(hi.z())};
    const long cells = (static_cast<long>(cellHi[0]) - cellLo[0] + 1) *
                       (static_cast<long>(cellHi[1]) - cellLo[1] + 1);
    const bool big = cells > kMostCells || !std::isfinite(lo.x()) || !std::isfinite(hi.x()) ||
                     !std::isfinite(lo.z()) || !std::isfinite(hi.z());

    std::uint32_t slot = 0;
    if (object.getUserIndex3() >= 0) {
        slot = static_cast<std::uint32_t>(object.getUserIndex3());
        Entry& e = entries_[slot];
        e.lo = lo;
        e.hi = hi;
        e.order = order;
        if (e.big == big && (big || (e.cellLo[0] == cellLo[0] && e.cellLo[1] == cellLo[1] &&
                                     e.cellHi[0] == cellHi[0] && e.cellHi[1] == cellHi[1])))
            return;  // the same cells: only the bounds changed
        unlink(slot);
    } else {
        if (free_.empty()) {
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.emplace_back();
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        object.setUserIndex3(static_cast<int>(slot));
        ++objects_;
        Entry& e = entries_[slot];
        e.lo = lo;
        e.hi = hi;
        e.order = order;
        e.object = &object;
    }
    Entry& e = entries_[slot];
    e.big = big;
    e.cellLo[0] = cellLo[0];
    e.cellLo[1] = cellLo[1];
    e.cellHi[0] = cellHi[0];
    e.cellHi[1] = cellHi[1];
    link(slot);
}

void BodyGrid::remove(btCollisionObject& object) {
    if (object.getUserIndex3() < 0) return;
    const auto slot = static_cast<std::uint32_t>(object.getUserIndex3());
    unlink(slot);
    entries_[slot] = Entry{};
    free_.push_back(slot);
    object.setUserIndex3(-1);
    --objects_;
}

void BodyGrid::link(std::uint32_t slot) {
    const Entry& e = entries_[slot];
    if (e.big) {
        big_.push_back(slot);
        return;
    }
    for (int x = e.cellLo[0]; x <= e.cellHi[0]; ++x)
        for (int z = e.cellLo[1]; z <= e.cellHi[1]; ++z) cells_[key(x, z)].push_back(slot);
}

void BodyGrid::unlink(std::uint32_t slot) {
    const Entry& e = entries_[slot];
    const auto drop = [slot](std::vector<std::uint32_t>& list) {
        const auto at = std::find(list.begin(), list.end(), slot);
        if (at == list.end()) return;
        *at = list.back();
        list.pop_back();
    };
    if (e.big) {
        drop(big_);
        return;
    }
    for (int x = e.cellLo[0]; x <= e.cellHi[0]; ++x)
        for (int z = e.cellLo[1]; z <= e.cellHi[1]; ++z) {
            const auto cell = cells_.find(key(x, z));
            if (cell == cells_.end()) continue;
            drop(cell->second);
            if (cell->second.empty()) cells_.erase(cell);
        }
}

void BodyGrid::overlapping(const btVector3& lo, const btVector3& hi,
                           std::vector<const Entry*>& out) const {
    for (const std::uint32_t slot : big_)
        if (boxesMeet(entries_[slot].lo, entries_[slot].hi, lo, hi))
            out.push_back(&entries_[slot]);
    const int x0 = cellOf(lo.x() - kSlack);
    const int x1 = cellOf(hi.x() + kSlack);
    const int z0 = cellOf(lo.z() - kSlack);
    const int z1 = cellOf(hi.z() + kSlack);
    if ((static_cast<long>(x1) - x0 + 1) * (static_cast<long>(z1) - z0 + 1) >
        static_cast<long>(cells_.size())) {
        // A box over more cells than there are: every entry is looked at once.
        for (const Entry& e : entries_)
            if (e.object && !e.big && boxesMeet(e.lo, e.hi, lo, hi)) out.push_back(&e);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const auto cell = cells_.find(key(x, z));
            if (cell == cells_.end()) continue;
            for (const std::uint32_t slot : cell->second) {
                const Entry& e = entries_[slot];
                // Each entry is reported from the first cell it shares with the box.
                if (x != std::max(e.cellLo[0], x0) || z != std::max(e.cellLo[1], z0)) continue;
                if (boxesMeet(e.lo, e.hi, lo, hi)) out.push_back(&e);
            }
        }
}

void BodyGrid::alongSegment(const btVector3& from, const btVector3& to, const btVector3& grow,
                            std::vector<const Entry*>& out) const {
    visitAlongSegment(from, to, grow, [&out](const Entry& e) {
        out.push_back(&e);
        return false;
    });
}

}  // namespace platform
