#pragma once

#include <string>
#include <vector>

#include "platform/core/vector3.hpp"
#include "platform/nav/nav_mesh_box.hpp"
#include "platform/render/model.hpp"

namespace platform {
class World;
}

namespace folkvale {

// The town's look in the window. A crowd scene describes its town as plain boxes (the
// walkable ground, obstacles tagged by what they are); this gives each box that has no look
// of its own a model made for it: the ground as grass with streets and pavements round the
// buildings and a paved square round every anchor, buildings with rows of windows, market
// stalls, a chapel, trees, and water. It only adds a MeshFilter and a MeshRenderer to each
// box's object, which nothing in the crowd reads and which draw no random numbers, so the run
// shown is the run `simulate` makes. The models are built the first time they are drawn.
class TownDressing {
  public:
    enum class Look { Ground, Building, Market, Chapel, Tree, Water, Plain };

    static constexpr float kPavement = 2.0f;  // metres round a building
    static constexpr float kStreet = 6.0f;    // beyond that, road this far out
    // The radius of an anchor's square: the anchor's radius, within these bounds (a city's
    // anchors reach over whole blocks).
    static constexpr float kSmallestSquare = 4.0f;
    static constexpr float kLargestSquare = 12.0f;

    // What a box of this tag and size is drawn as: the walkable box tagged "Ground" is the
    // ground; obstacles go by their tag ("Building", "Market", "Cemetery", "Park", "Water");
    // a park's flat obstacle (lower than wide, under a metre) is its pond. Plain boxes keep
    // the window's own plain look (so do untagged walkable ones: a scene that draws its
    // streets itself).
    static Look lookOf(bool walkable, const std::string& tag, const platform::Vector3& size);

    // Squares round the anchors: their middle and radius.
    struct Square {
        platform::Vector3 centre;
        float radius = kSmallestSquare;
    };

    // Gives every navigation box of the world without a renderer its look, with the squares
    // round these anchors; how many boxes it dressed.
    static int dress(platform::World& world, const std::vector<platform::Vector3>& anchors,
                     float anchorRadius);

    // The models, in their box's own space: centred on it, at its size.
    // What stands on the ground (a building, a stall, the chapel): its box in world space,
    // and whether streets run round it.
    struct Plot {
        platform::NavMeshBox box;
        bool street = false;
    };
    static platform::Model ground(const platform::NavMeshBox& box, const std::vector<Plot>& built,
                                  const std::vector<Square>& squares);
    static platform::Model building(const platform::Vector3& size, const std::string& name);
    static platform::Model market(const platform::Vector3& size);
    static platform::Model chapel(const platform::Vector3& size);
    static platform::Model tree(const platform::Vector3& size);
    static platform::Model water(const platform::Vector3& size);
};

}  // namespace folkvale
