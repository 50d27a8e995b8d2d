/*
 * Builds an assets tree of links for one run and points the engine's assets root at it until
 * destruction. create claims a folder, mirrors the assets, writes the population text and only
 * then switches the root, so a failure on the way leaves the root as it was. The destructor gives
 * the root back before it deletes the folder.
 */
#include "apps/folkvale/assets_overlay.hpp"

#include <unistd.h>

#include "apps/folkvale/text_file.hpp"
#include "platform/core/resources.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

const fs::path kPopulationFile = fs::path("Folkvale") / "population.xml";

// Folders are made, files linked: the engine walks folders (for animation controllers)
// without following links to folders.
void mirror(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = entry.path().lexically_relative(from);
        if (relative == kPopulationFile) continue;
        // The link's target is absolute because a relative one would be looked up from the link's
        // own folder.
        if (entry.is_directory())
            fs::create_directories(to / relative);
        else
            fs::create_symlink(fs::absolute(entry.path()), to / relative);
    }
}

}  // namespace

bool AssetsOverlay::create(const fs::path& assets, const std::optional<std::string>& populationXml,
                           std::string& error) {
    try {
        const fs::path base = fs::temp_directory_path();
        for (int i = 0;; ++i) {
            fs::path candidate =
                base / ("folkvale-assets-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            // create_directories returns false for a folder that already exists, so a name already
            // taken, say by another overlay of this process, moves on to the next number.
            if (fs::create_directories(candidate)) {
                root_ = candidate;
                break;
            }
        }
        mirror(assets, root_);
        fs::create_directories(root_ / kPopulationFile.parent_path());
    } catch (const fs::filesystem_error& e) {
        error = std::string("cannot prepare the run's assets folder: ") + e.what();
        return false;
    }
    if (populationXml && !TextFile::write(root_ / kPopulationFile, *populationXml, error))
        return false;
    previousRoot_ = platform::Resources::assetsRoot();
    platform::Resources::setAssetsRoot(root_);
    return true;
}

AssetsOverlay::~AssetsOverlay() {
    if (root_.empty()) return;
    if (!previousRoot_.empty()) platform::Resources::setAssetsRoot(previousRoot_);
    // With an error_code a failed removal does not throw out of the destructor. remove_all deletes
    // the links themselves, not the assets they point to.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

}  // namespace folkvale
