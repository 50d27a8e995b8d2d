#include "apps/folkvale/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace folkvale {

std::optional<std::string> TextFile::read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = "\"" + file.string() + "\" does not exist";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(file, ec)) {
        error = "\"" + file.string() + "\" is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read \"" + file.string() + "\": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read \"" + file.string() + "\"";
        return std::nullopt;
    }
    return text.str();
}

bool TextFile::write(const std::filesystem::path& file, const std::string& text,
                     std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (out) out.flush();
    if (!out) {
        error = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace folkvale
