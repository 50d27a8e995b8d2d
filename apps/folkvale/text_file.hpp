#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace folkvale {

// Whole-file reads and writes with a message naming the file when they fail. Reads are the
// engine's input-file reads (regular files only, of a bounded size).
class TextFile {
  public:
    static std::optional<std::string> read(const std::filesystem::path& file, std::string& error);
    static bool write(const std::filesystem::path& file, const std::string& text,
                      std::string& error);
};

}  // namespace folkvale
