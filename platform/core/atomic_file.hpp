#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Replaces a file's whole content so that a reader sees either the earlier file or the new
// one, never half of either: the text goes to "<file>.tmp" beside it, is synced to disk and
// is then renamed over the file. A failed write (a full disk, no permission, a folder in the
// way) removes the temporary file and leaves the earlier file as it was.
class AtomicFile {
public:
    // False with the reason (the system's, e.g. "No space left on device") in error.
    static bool write(const std::filesystem::path& file, std::string_view text,
                      std::string& error);

    static std::filesystem::path temporaryFor(const std::filesystem::path& file);
};

}  // namespace platform
