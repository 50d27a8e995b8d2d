#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace spdlog::sinks {
class sink;
}

namespace folkvale {

// debug.log: every line of the engine's debug log from the moment it is opened, one line
// each, "[info] ...", "[warning] ..." or "[error] ...", with no clock times so that runs
// repeat byte for byte.
class DebugLogFile {
  public:
    // False (and why in error) when the file cannot be created.
    bool open(const std::filesystem::path& file, std::string& error);
    void flush();

  private:
    std::shared_ptr<spdlog::sinks::sink> sink_;
};

}  // namespace folkvale
