/*
 * Picks the folder for saved progress from the environment and makes sure a given folder exists
 * before it is used.
 */
#include "apps/rooster/data_folder.hpp"

#include <cstdlib>
#include <system_error>

namespace rooster {

// An empty variable counts as unset and falls through to the next; with none set, the system's
// temporary directory serves.
std::filesystem::path DataFolder::standard() {
    if (const char* env = std::getenv("FOLKVALE_DATA"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "rooster";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "rooster";
    return std::filesystem::temp_directory_path() / "rooster";
}

bool DataFolder::prepare(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // Checked before creating, so that a plain file in the folder's place gets its own message.
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        error = "\"" + folder.string() + "\" is not a folder";
        return false;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "\"" + folder.string() + "\" cannot be made: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace rooster
