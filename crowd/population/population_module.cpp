#include "crowd/population/population_module.hpp"

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/log.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/component_registry.hpp"

namespace crowd {

void resetPopulationClassWide() {
    DNA::resetClassWide();
    CitizenFactory::resetClassWide();
    Global::resetClassWide();
    Log::resetClassWide();
}

void registerPopulationTypes() {
    platform::ComponentRegistry::add<DNA>("DNA");
    platform::ComponentRegistry::add<Metabolism>("Metabolism");
    platform::ComponentRegistry::add<Global>("Global");
    platform::ComponentRegistry::add<Log>("Log");
}

}  // namespace crowd
