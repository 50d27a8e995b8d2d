#include "crowd/population/factory_world.hpp"

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/xml_loader.hpp"
#include "platform/core/application.hpp"
#include "platform/core/game_object.hpp"

namespace crowd {

void FactoryWorld::awake() {
    platform::Application::setRunInBackground(true);
    Global::gameState = Global::GameStateType::GAME_INITIALIZING;
    addComponent<Global>();
}

void FactoryWorld::start() {
    if (!platform::Application::isPlaying()) return;
    startRoutine(startUp());
}

platform::Routine FactoryWorld::startUp() {
    // Still the first frame, but after every first-frame step of the scene, the population
    // manager's copy of its settings included: the population file, when there is one,
    // decides what the factory creates.
    co_await platform::EndOfFrame{};
    CitizenFactory& factory = addComponent<CitizenFactory>();
    if (!platform::Application::isEditor()) {
        XMLLoader loader;
        loader.LoadItems(world());
    }
    CitizenFactory::quantity_Production = CitizenFactory::walkingQuantity();
    CitizenFactory::qtGajosBeginingPopulation = CitizenFactory::quantity_Production;
    factory.begin();
}

}  // namespace crowd
