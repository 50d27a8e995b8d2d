/*
 * Files ids under the grid cells their boxes touch and finds them again by cell, so a match means
 * a shared cell, not that the boxes overlap. Entries sit in one pool: a bucket holds the index of
 * its newest entry, and each entry that of the next older one. Single entries cannot be taken out;
 * clear empties the grid for refilling.
 */
#include "platform/nav/proximity_grid.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A pool of 5 gets 8 buckets, so hashCell can pick one by masking with 7.
std::size_t nextPowerOfTwo(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Detour's cell hash, in its int arithmetic (wrapping as unsigned, which is what it does).
std::size_t hashCell(int x, int y, std::size_t buckets) {
    const auto h = (static_cast<std::uint32_t>(x) * 73856093u) ^
                   (static_cast<std::uint32_t>(y) * 19349663u);
    return static_cast<std::size_t>(h) & (buckets - 1);
}

}  // namespace

// A pool size of zero or less still gets one bucket, so masking and queries keep working while
// nothing is stored.
ProximityGrid::ProximityGrid(int poolSize, float cellSize)
    : invCellSize_(1.0f / cellSize),
      buckets_(nextPowerOfTwo(static_cast<std::size_t>(std::max(poolSize, 1))), kNone),
      poolSize_(static_cast<std::size_t>(std::max(poolSize, 0))) {
    pool_.reserve(poolSize_);
}

void ProximityGrid::clear() {
    std::fill(buckets_.begin(), buckets_.end(), kNone);
    pool_.clear();
}

// Floor, because a bare cast rounds toward zero: with cells of 1, -0.5 belongs to cell -1, not 0.
int ProximityGrid::cell(float at) const { return static_cast<int>(std::floor(at * invCellSize_)); }

void ProximityGrid::addItem(std::uint32_t id, float minX, float minY, float maxX, float maxY) {
    const int x0 = cell(minX), y0 = cell(minY), x1 = cell(maxX), y1 = cell(maxY);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (pool_.size() >= poolSize_) return;
            const std::size_t h = hashCell(x, y, buckets_.size());
            pool_.push_back({id, x, y, buckets_[h]});
            buckets_[h] = static_cast<std::uint32_t>(pool_.size() - 1);
        }
}

int ProximityGrid::queryItems(float minX, float minY, float maxX, float maxY, std::uint32_t* ids,
                              int maxIds) const {
    const int x0 = cell(minX), y0 = cell(minY), x1 = cell(maxX), y1 = cell(maxY);
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            for (std::uint32_t k = buckets_[hashCell(x, y, buckets_.size())]; k != kNone;
                 k = pool_[k].next) {
                const Item& item = pool_[k];
                // Different cells can hash to one bucket, so a chain may hold entries of others.
                if (item.x != x || item.y != y) continue;
                if (std::find(ids, ids + n, item.id) != ids + n) continue;
                if (n >= maxIds) return n;
                ids[n++] = item.id;
            }
        }
    return n;
}

}  // namespace platform
