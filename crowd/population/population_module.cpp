/*
 * Gathers the set-up work of the population into two calls. One has several classes put their own
 * static state back to its starting point; the other ties each component type to the text under
 * which the registry knows it. Neither function calls the other or keeps state here.
 */
#include "crowd/population/population_module.hpp"

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/factory_world.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/log.hpp"
#include "crowd/population/measure_space_around.hpp"
#include "crowd/population/metabolism.hpp"
#include "crowd/population/monitor_fps.hpp"
#include "crowd/population/population_manager.hpp"
#include "platform/core/component_registry.hpp"

namespace crowd {

// Static members live as long as the process, so values left by one world would otherwise carry
// over into a later one.
void resetPopulationClassWide() {
    DNA::resetClassWide();
    CitizenFactory::resetClassWide();
    Global::resetClassWide();
    Log::resetClassWide();
    PopulationManager::resetClassWide();
}

// The text is separate from the C++ name: a class can be renamed, but changing its text breaks the
// match with existing scenes.
void registerPopulationTypes() {
    platform::ComponentRegistry::add<DNA>("DNA");
    platform::ComponentRegistry::add<Metabolism>("Metabolism");
    platform::ComponentRegistry::add<Global>("Global");
    platform::ComponentRegistry::add<Log>("Log");
    platform::ComponentRegistry::add<CitizenFactory>("CitizenFactory");
    platform::ComponentRegistry::add<FactoryWorld>("FactoryWorld");
    platform::ComponentRegistry::add<PopulationManager>("PopulationManager");
    platform::ComponentRegistry::add<MeasureSpaceAround>("MeasureSpaceAround");
    platform::ComponentRegistry::add<MonitorFPS>("MonitorFPS");
    platform::ComponentRegistry::add<GajoCitizen>("GajoCitizen");
    // The factory makes citizens of the templates so tagged; --set reaches them there.
    platform::ComponentRegistry::addedAtRunTime("GajoCitizen", "Citizen");
    platform::ComponentRegistry::classWide("Global");
}

}  // namespace crowd
