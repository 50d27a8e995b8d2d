/*
 * Checks ProximityGrid against two references. Small sets of boxes are compared with Detour's
 * dtProximityGrid, including the order of ids and what is cut off by a full pool or a query limit.
 * A set of 100,000, too large for Detour's 16-bit ids, is compared with a plain scan over all
 * boxes. In both, a box's index is its id, and the scan works out cells for itself, so it holds
 * only while it uses the grid's cell size.
 */
#include "platform/nav/proximity_grid.hpp"

#include <DetourProximityGrid.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/random.hpp"

namespace platform {
namespace {

// The members stand in the order in which addItem and queryItems take them, and around fills them
// by position.
struct Box {
    float minX, minY, maxX, maxY;
};

// half is half the side: around(2, 3, 0.5) gives {1.5, 2.5, 2.5, 3.5}.
Box around(float x, float y, float half) { return {x - half, y - half, x + half, y + half}; }

// Agents of radius 0.5 strewn over a square, entered as the crowd enters them.
std::vector<Box> agents(int count, float side) {
    std::vector<Box> out;
    for (int i = 0; i < count; ++i)
        out.push_back(around(Random::range(-side, side), Random::range(-side, side), 0.5f));
    return out;
}

// Below 65,535 entries and ids the grid answers as Detour's own, ids and their order alike,
// query limits met on the way included.
TEST(ProximityGrid, AnswersAsDetoursGridBelowItsSixteenBitLimits) {
    Random::initState(11);
    struct Case {
        const char* what;
        int agents;
        float side;  // half the square's side, metres
        int pool;
        int limit;
    };
    // A box 1 m wide touches one or two 1.5 m cells along each axis, so an agent makes one to four
    // entries. Pools of four per agent cannot run out; 700 for 500 agents does, as they average
    // nearly three entries each.
    const Case cases[] = {
        {"a sparse square", 300, 60.0f, 1200, 32},
        {"a pile", 400, 4.0f, 1600, 32},
        {"a pile and a small limit", 400, 4.0f, 1600, 5},
        {"a pool too small for every entry", 500, 20.0f, 700, 32},
        {"far from the origin, on negative cells", 200, 900.0f, 800, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Detour allocates the grid through its own allocator, so it has to be released by
        // dtFreeProximityGrid and not by delete.
        std::unique_ptr<dtProximityGrid, decltype(&dtFreeProximityGrid)> detour(
            dtAllocProximityGrid(), &dtFreeProximityGrid);
        ASSERT_TRUE(detour->init(c.pool, 1.5f));
        ProximityGrid grid(c.pool, 1.5f);
        const auto boxes = agents(c.agents, c.side);
        for (int round = 0; round < 2; ++round) {  // and again after a clear
            detour->clear();
            grid.clear();
            // Both grids must be filled in the same order: it decides the order in which ids are
            // found and which entries a full pool drops.
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Box& b = boxes[i];
                detour->addItem(static_cast<unsigned short>(i), b.minX, b.minY, b.maxX, b.maxY);
                grid.addItem(static_cast<std::uint32_t>(i), b.minX, b.minY, b.maxX, b.maxY);
            }
            for (int q = 0; q < 200; ++q) {
                const Box b = around(Random::range(-c.side, c.side), Random::range(-c.side, c.side),
                                     Random::range(0.5f, 6.0f));
                std::vector<unsigned short> want(static_cast<std::size_t>(c.limit));
                std::vector<std::uint32_t> got(static_cast<std::size_t>(c.limit));
                const int wanted =
                    detour->queryItems(b.minX, b.minY, b.maxX, b.maxY, want.data(), c.limit);
                const int found = grid.queryItems(b.minX, b.minY, b.maxX, b.maxY, got.data(), c.limit);
                ASSERT_EQ(found, wanted) << "query " << q;
                for (int k = 0; k < found; ++k) EXPECT_EQ(got[k], want[k]) << "query " << q;
            }
        }
    }
}

// A crowd of 100,000 enters more than 65,535 entries and ids: each query still finds exactly
// the agents whose boxes share its cells, none twice.
TEST(ProximityGrid, KeepsEveryEntryAndIdOfACrowdOfAHundredThousand) {
    Random::initState(12);
    constexpr int kAgents = 100000;
    constexpr float kCell = 1.5f;
    const auto boxes = agents(kAgents, 500.0f);
    // Four entries per agent is the most a box can need, so no entry is dropped and the scan can
    // expect every agent.
    ProximityGrid grid(kAgents * 4, kCell);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        grid.addItem(static_cast<std::uint32_t>(i), b.minX, b.minY, b.maxX, b.maxY);
    }
    // Floor, not truncation, keeps cells apart around zero: -0.3 falls in cell -1, where a plain
    // cast would put it in cell 0 together with 0.3.
    const auto cell = [](float v) { return static_cast<int>(std::floor(v / kCell)); };
    // Compares cell ranges, not the boxes. A box ending at 0.2 and one starting at 1.4 do not
    // touch, yet both lie in cell 0 and count as overlapping.
    const auto overlaps = [&](const Box& a, const Box& b) {
        return cell(a.minX) <= cell(b.maxX) && cell(b.minX) <= cell(a.maxX) &&
               cell(a.minY) <= cell(b.maxY) && cell(b.minY) <= cell(a.maxY);
    };
    // The largest index reached is 65536 + 38 * 811 = 96354, still below the number of agents.
    for (int q = 0; q < 40; ++q) {
        // Round agents past the 16-bit ids, and some before them.
        const std::size_t at = q % 2 == 0 ? 65536 + static_cast<std::size_t>(q) * 811 : 997u * q;
        const Box b = around((boxes[at].minX + boxes[at].maxX) / 2,
                             (boxes[at].minY + boxes[at].maxY) / 2, 3.0f);
        // At about one agent per 10 square metres a query finds well under 256, so the limit does
        // not cut the answer short.
        std::vector<std::uint32_t> got(256);
        const int found = grid.queryItems(b.minX, b.minY, b.maxX, b.maxY, got.data(), 256);
        got.resize(static_cast<std::size_t>(found));
        std::vector<std::uint32_t> want;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (overlaps(boxes[i], b)) want.push_back(static_cast<std::uint32_t>(i));
        // The scan yields ids in ascending order while the grid's order depends on its buckets, so
        // got is sorted first. Sorting also puts duplicates side by side for adjacent_find.
        std::sort(got.begin(), got.end());
        EXPECT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << "query " << q;
        EXPECT_EQ(got, want) << "query " << q;
        // Guards against both lists being empty: the agent at the query's centre has to be among
        // those found.
        EXPECT_TRUE(std::binary_search(got.begin(), got.end(), static_cast<std::uint32_t>(at)));
    }
}

}  // namespace
}  // namespace platform
