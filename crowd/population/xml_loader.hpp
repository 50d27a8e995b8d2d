#pragma once

#include <string>

#include "crowd/population/population_db.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace crowd {

// Fills the production data from the population file, the text resource
// "Folkvale/population", or the scene's own when the scene names one (the game's city has
// its population apart from the town's). A missing resource or a document that cannot be read is reported
// in one error line, and the production data in force stays as it was.
class XMLLoader {
public:
    static constexpr const char* kResource = "Folkvale/population";

    void LoadItems(platform::World& world);
    // The resource the active scene of world reads its population from.
    static std::string resourceOf(platform::World& world);

    // The last document read.
    populationDB popDBFile;

    // An invisible marker object (a cylinder with its renderer off) at position.
    static platform::GameObject& createMarker(platform::World& world, const std::string& name,
                                              const platform::Vector3& position);

private:
    bool readFile(const std::string& resourceName);
    void loadData(platform::World& world);
};

}  // namespace crowd
