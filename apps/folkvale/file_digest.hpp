#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace folkvale {

// SHA-256 digests (OpenSSL's libcrypto), as 64 lower-case hexadecimal digits.
class FileDigest {
  public:
    static std::string sha256(std::string_view bytes);
    // Of a file's bytes; none (and why in error) when it cannot be read.
    static std::optional<std::string> sha256(const std::filesystem::path& file,
                                             std::string& error);
};

}  // namespace folkvale
