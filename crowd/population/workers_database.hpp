#pragma once

#include <vector>

#include "crowd/population/worker.hpp"

namespace crowd {

// The worker definitions stored with the scene.
struct workersDatabase {
    std::vector<Worker> list;
};

}  // namespace crowd
