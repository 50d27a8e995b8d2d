/*
 * Places labels greedily in one pass: each tries up to 48 spots, eight directions on each of six
 * rings, and keeps the first that passes every test. Accepted boxes join the list that later
 * labels are tested against, and none is moved again, so earlier labels have priority. A label
 * with no free spot stays empty in the result, which keeps the input's indexes.
 */
#include "apps/folkvale/label_placer.hpp"

#include <array>

namespace folkvale {

namespace {

// A label's box at one of the spots round its point: direction (dx, dy) in {-1, 0, 1},
// `ring` steps out.
platform::Rect spot(const LabelPlacer::Label& l, int dx, int dy, int ring) {
    // Ring 0 leaves just the gap between point and box. With width 40, height 10 and gap 4, the
    // box above spans y-14 to y-4 on ring 0 and y-28 to y-18 on ring 1, so stacked rings stay a
    // gap apart.
    const float r = static_cast<float>(ring);
    const float reachX = l.gap + r * (l.width * 0.5f + l.gap);
    const float reachY = l.gap + r * (l.height + l.gap);
    platform::Rect b{0.0f, 0.0f, l.width, l.height};
    b.x = dx == 0 ? l.x - l.width * 0.5f : dx > 0 ? l.x + reachX : l.x - reachX - l.width;
    b.y = dy == 0 ? l.y - l.height * 0.5f : dy > 0 ? l.y + reachY : l.y - reachY - l.height;
    return b;
}

// Nearest first: above, below, right, left, then the corners.
constexpr std::array<std::array<int, 2>, 8> kDirections = {
    {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}}};

}  // namespace

std::vector<std::optional<platform::Rect>> LabelPlacer::place(const std::vector<Label>& labels,
                                                         const std::vector<platform::Rect>& keepClear,
                                                         const platform::Rect& screen) {
    std::vector<std::optional<platform::Rect>> out(labels.size());
    std::vector<platform::Rect> taken;
    auto free = [&](const platform::Rect& b, std::size_t own) {
        if (!b.inside(screen)) return false;
        for (const platform::Rect& t : taken)
            if (b.overlaps(t)) return false;
        for (const platform::Rect& k : keepClear)
            if (b.overlaps(k)) return false;
        // Points of labels not yet placed, or never placed, count too.
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (i != own && b.contains({labels[i].x, labels[i].y})) return false;
        return true;
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The break below leaves only the direction loop; testing out[i] here stops the farther
        // rings.
        for (int ring = 0; ring < kRings && !out[i]; ++ring)
            for (const auto& [dx, dy] : kDirections) {
                const platform::Rect b = spot(labels[i], dx, dy, ring);
                if (!free(b, i)) continue;
                out[i] = b;
                taken.push_back(b);
                break;
            }
    }
    return out;
}

}  // namespace folkvale
