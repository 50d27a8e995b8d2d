#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace testing_support {

// A disk that fills up after a few bytes, without root: while it lives, no file of this
// process can grow beyond `bytes` (writes past it fail with EFBIG, "File too large", as they
// would with ENOSPC on a full disk) and the signal that would otherwise end the process is
// ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace testing_support
