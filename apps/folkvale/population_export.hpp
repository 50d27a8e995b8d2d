#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "crowd/population/population_db.hpp"

namespace folkvale {

// `folkvale export`: the population saver's export. The scene is loaded, so its population
// manager copies its settings into the factory's production data, and the saver writes
// them as a population file: to --out, by default out/<scene>-population.xml; never into the
// assets unless --out names that file. The file is replaced whole or not at all.
class PopulationExport {
  public:
    enum class Status { Written, BadInput, Failed };

    PopulationExport(std::string scene, std::optional<std::string> out);

    Status run(std::ostream& out, std::string& error);
    const crowd::populationDB& document() const { return document_; }
    // The file written: --out, or out/<scene>-population.xml.
    std::filesystem::path target() const;

  private:
    // A folder as the target, or --out in a folder that does not exist, is bad input.
    bool checkTarget(std::string& error) const;

    std::string scene_;
    std::optional<std::string> out_;
    crowd::populationDB document_;
};

}  // namespace folkvale
