#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "crowd/population/population_db.hpp"

namespace folkvale {

// `folkvale export`: loads a scene, takes its population manager's settings (quantity,
// radius, anchor height, citizen and child templates, anchors, workers) and writes them as
// a population file.
class PopulationExport {
  public:
    enum class Status { Written, BadInput, Failed };

    PopulationExport(std::string scene, std::optional<std::string> out);

    Status run(std::ostream& out, std::string& error);
    // The file written: --out, or out/<scene>-population.xml.
    std::string target() const;
    const crowd::populationDB& document() const { return document_; }

  private:
    std::string scene_;
    std::optional<std::string> out_;
    crowd::populationDB document_;
};

}  // namespace folkvale
