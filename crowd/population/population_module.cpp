#include "crowd/population/population_module.hpp"

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/component_registry.hpp"

namespace crowd {

void resetPopulationClassWide() {
    DNA::resetClassWide();
    CitizenFactory::resetClassWide();
}

void registerPopulationTypes() {
    platform::ComponentRegistry::add<DNA>("DNA");
    platform::ComponentRegistry::add<Metabolism>("Metabolism");
}

}  // namespace crowd
