#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace folkvale {

// --set and --set-file, the same on every command that runs the crowd.
struct SettingOptions {
    static void add(CLI::App& command, std::vector<std::string>& settings,
                    std::vector<std::string>& files);
};

}  // namespace folkvale
