#pragma once

#include <string>

namespace folkvale {

// What the program was built from and how, fixed when it was built.
struct BuildInfo {
    static std::string version();    // "0.1.0"
    static std::string gitCommit();  // the commit, "-dirty" after it if changed; or "unknown"
    static std::string buildType();  // CMake's build type, "RelWithDebInfo" ...
    static std::string compiler();   // "GNU 12.2.0" ...
};

}  // namespace folkvale
