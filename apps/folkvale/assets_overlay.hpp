#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace folkvale {

// A temporary assets folder that shows the real one file for file (through links) except
// for the population file, whose text it replaces (or leaves out, with no text). The crowd reads its population from the
// resource "Folkvale/population" as it always does, and finds the run's own. While it
// exists the engine's assets root points at it; removed (and the root given back) when it
// goes.
class AssetsOverlay {
  public:
    AssetsOverlay() = default;
    AssetsOverlay(const AssetsOverlay&) = delete;
    AssetsOverlay& operator=(const AssetsOverlay&) = delete;
    ~AssetsOverlay();

    // False (and why in error) when the folder cannot be made.
    bool create(const std::filesystem::path& assets, const std::optional<std::string>& populationXml,
                std::string& error);
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
};

}  // namespace folkvale
