/*
 * Writes a file by filling a temporary sibling and renaming it over the target. The order matters:
 * write, sync, close, then rename, so the target's name never points to content that has not
 * reached the disk.
 */
#include "platform/core/atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

// Writes all of text to the descriptor and syncs it; false with errno set otherwise.
bool writeAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked. If 6 of 10 are taken, the next pass offers the
        // remaining 4; an interrupted call is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

std::filesystem::path AtomicFile::temporaryFor(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

bool AtomicFile::write(const std::filesystem::path& file, std::string_view text,
                       std::string& error) {
    const std::filesystem::path temporary = temporaryFor(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, text);
    // Saved at once because close may overwrite errno. If the writing succeeded and close failed,
    // errno itself holds the reason.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    // Kept apart so that a failed clean-up does not replace the error being reported.
    std::error_code ignored;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace platform
