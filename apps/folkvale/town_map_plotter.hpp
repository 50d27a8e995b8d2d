#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/folkvale/town_view.hpp"
#include "platform/nav/nav_mesh_triangulation.hpp"

namespace folkvale {

// map.png / map.svg: the town seen from above (x to the right, z upward): the walkable
// mesh's triangles, the obstacles cut out of it (water, tagged "Water", as water), the
// anchors with their names and the named place nearest to each, the workers, and every
// citizen and follower coloured by what it is doing.
class TownMapPlotter {
  public:
    struct Content {
        platform::NavMeshTriangulation mesh;
        TownView view;  // its obstacles too
        std::string title;
    };

    // The file's extension picks the format. False (and why in error) when it cannot draw.
    static bool write(const std::filesystem::path& file, const Content& content,
                      std::string& error);
};

}  // namespace folkvale
