#pragma once

#include <filesystem>
#include <string>

namespace folkvale {

// One sweep at a time in a folder: a lock on DIR/.sweep.lock. A local sweep, a submission
// and a resubmission hold it alone; the array tasks of one job, and --collect, share it.
// The runs a sweep starts inherit the lock, so runs left going by a sweep that was killed
// keep it too, and a sweep started again cannot run the same runs into the same folders
// alongside them.
class FolderLock {
public:
    enum class Kind { Alone, Shared };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // False (and why) when another holds it or it cannot be made.
    bool take(const std::filesystem::path& folder, Kind kind, std::string& error);

private:
    int fd_ = -1;
};

}  // namespace folkvale
