#include "apps/folkvale/build_info.hpp"

namespace folkvale {

// Defined in the file the build writes (cmake/GitCommit.cmake).
extern const char* const kGitCommit;

std::string BuildInfo::version() { return FOLKVALE_VERSION; }

std::string BuildInfo::gitCommit() { return kGitCommit; }

std::string BuildInfo::buildType() {
    const std::string type = FOLKVALE_BUILD_TYPE;
    return type.empty() ? "unspecified" : type;
}

std::string BuildInfo::compiler() { return FOLKVALE_COMPILER; }

}  // namespace folkvale
