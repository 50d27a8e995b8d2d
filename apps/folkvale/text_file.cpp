/*
 * Reads a file through the engine's resource reader and writes one by replacing its whole content.
 */
#include "apps/folkvale/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/resources.hpp"

namespace folkvale {

std::optional<std::string> TextFile::read(const std::filesystem::path& file, std::string& error) {
    return platform::Resources::readFile(file, error);
}

bool TextFile::write(const std::filesystem::path& file, const std::string& text,
                     std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Pushes the buffered text out before the check, so that a write failing only then is still
    // reported.
    if (out) out.flush();
    if (!out) {
        error = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace folkvale
