#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folkvale {

// Programs started with an argument vector (never through a shell).
class ChildProcess {
public:
    // Starts argv[0] (a path) with its output and errors going to `output` (replaced).
    // nullopt (and why in error) when it cannot start.
    static std::optional<pid_t> start(const std::vector<std::string>& argv,
                                      const std::filesystem::path& output, std::string& error);
    // Waits up to `seconds` for one of this process's children to end: its pid and exit
    // status (128 + the signal for one killed); pid -1 when there is none left; nullopt
    // when none ended in that time.
    static std::optional<std::pair<pid_t, int>> waitAny(double seconds);
    // Runs argv[0] (looked up on PATH) to its end: its exit status and standard output;
    // nullopt (and why) when it cannot start.
    static std::optional<int> run(const std::vector<std::string>& argv, std::string& output,
                                  std::string& error);
    // This program's own file.
    static std::filesystem::path self();
};

}  // namespace folkvale
