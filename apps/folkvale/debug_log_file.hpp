#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace folkvale {

class LogFileSink;

// debug.log: every line of the engine's debug log from the moment it is opened, one line
// each, "[info] ...", "[warning] ..." or "[error] ...", with no clock times so that runs
// repeat byte for byte. A write that fails (a full disk) never reaches the frame loop: the
// file stops taking lines and failure() tells why.
class DebugLogFile {
  public:
    DebugLogFile();
    ~DebugLogFile();
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

    // False (and why in error) when the file cannot be created.
    bool open(const std::filesystem::path& file, std::string& error);
    void flush();
    // "cannot write "<file>": <reason>" once a write or flush has failed.
    std::optional<std::string> failure() const;

  private:
    std::shared_ptr<LogFileSink> sink_;
};

}  // namespace folkvale
