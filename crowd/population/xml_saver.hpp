#pragma once

#include <filesystem>

#include "crowd/population/population_db.hpp"

namespace platform {
class World;
}

namespace crowd {

// Writes the production data to the population file, so that a build carries the
// population of the current scene.
class XMLSaver {
public:
    // Only in a scene that has the population manager's object ("Folkvale"). A failed write
    // throws and leaves any earlier file as it was.
    void SaveItems(platform::World& world);

    // Where the file is written: the population resource's place below the data folder (on
    // the iPhone player, below the persistent data folder).
    static std::filesystem::path targetPath();

    populationDB popDBFile;

private:
    void loadDataFromCitizenFactoryData();
    void writeFile();
};

}  // namespace crowd
