#pragma once

#include <filesystem>
#include <string>

namespace rooster {

// The folder where the game keeps its saved progress (the store "prefs.sqlite3" and the
// engine's persistent data).
class DataFolder {
  public:
    // FOLKVALE_DATA when set (the engine's override), else $XDG_DATA_HOME/rooster, else
    // ~/.local/share/rooster.
    static std::filesystem::path standard();
    // Creates the folder when missing; false (and why in error) when it cannot be one.
    static bool prepare(const std::filesystem::path& folder, std::string& error);
    static std::filesystem::path storeFile(const std::filesystem::path& folder) {
        return folder / "prefs.sqlite3";
    }
};

}  // namespace rooster
