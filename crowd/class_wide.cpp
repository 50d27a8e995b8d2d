#include "crowd/class_wide.hpp"

#include "crowd/population/population_module.hpp"
#include "platform/class_wide.hpp"

namespace crowd {

void resetClassWideState() {
    platform::resetClassWideState();
    resetPopulationClassWide();
}

void registerComponentTypes() {
    platform::registerComponentTypes();
    registerPopulationTypes();
}

}  // namespace crowd
