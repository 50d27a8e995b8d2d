#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The crowd's grid of agents for the neighbour queries: each agent's box is entered in every
// cell it touches, cells hashed into buckets, and a query lists the ids in the cells its box
// touches, cell by cell and in each cell the latest entered first, without repeats. It is
// Detour's proximity grid, the same hash and the same orders, with 32-bit entries and ids:
// Detour's 16-bit ones wrap past 65,535 entries or agents, which a crowd of 100,000 passes,
// and chains then cross into each other. Below that the answers are Detour's, bit for bit.
class ProximityGrid {
  public:
    // Room for poolSize entries; those past it are dropped, as Detour drops them.
    ProximityGrid(int poolSize, float cellSize);

    void clear();
    void addItem(std::uint32_t id, float minX, float minY, float maxX, float maxY);
    // Up to maxIds distinct ids of the entries in the cells the box touches; their number.
    int queryItems(float minX, float minY, float maxX, float maxY, std::uint32_t* ids,
                   int maxIds) const;

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Item {
        std::uint32_t id;
        int x;
        int y;
        std::uint32_t next;
    };

    int cell(float at) const;

    float invCellSize_;
    std::vector<std::uint32_t> buckets_;  // a power of two long
    std::vector<Item> pool_;
    std::size_t poolSize_;
};

}  // namespace platform
