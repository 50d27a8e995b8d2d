#pragma once

#include <string>
#include <vector>

namespace platform {

// The graphics quality levels, from "Very Low" (0) to "Ultra" (5). Class-wide; a window
// front end reads the level to choose its effort.
class QualitySettings {
public:
    static int getQualityLevel();
    // Kept within the levels there are.
    static void setQualityLevel(int level);
    static const std::vector<std::string>& names();

    static void resetClassWide();

private:
    static int& level();
};

}  // namespace platform
