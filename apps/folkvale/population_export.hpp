#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "crowd/population/population_db.hpp"

namespace folkvale {

// `folkvale export`: the population saver's export. The scene is loaded, so its population
// manager copies its settings into the factory's production data, and the saver writes
// them as a population file: by default where the crowd reads its population (the
// assets' Folkvale/population.xml, what the export before a build does), or to --out.
class PopulationExport {
  public:
    enum class Status { Written, BadInput, Failed };

    PopulationExport(std::string scene, std::optional<std::string> out);

    Status run(std::ostream& out, std::string& error);
    const crowd::populationDB& document() const { return document_; }

  private:
    std::string scene_;
    std::optional<std::string> out_;
    crowd::populationDB document_;
};

}  // namespace folkvale
