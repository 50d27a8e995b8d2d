/*
 * Takes a non-blocking flock on a file in the sweep's folder and keeps the descriptor open for the
 * object's lifetime, because the lock lasts as long as the open file does.
 */
#include "apps/folkvale/sweep/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace folkvale {

bool FolderLock::take(const std::filesystem::path& folder, Kind kind, std::string& error) {
    const auto file = folder / ".sweep.lock";
    // Not closed on exec: the runs hold it with us (see the class).
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT, 0644);  // NOLINT(android-cloexec-open)
    if (fd_ < 0) {
        error = "cannot open \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for it.
    if (::flock(fd_, (kind == Kind::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        error = "another sweep is running in \"" + folder.string() +
                "\" (or runs it started, or array tasks, are still going)";
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

FolderLock::~FolderLock() {
    // This gives up our descriptor only: a child that inherited it still holds the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace folkvale
