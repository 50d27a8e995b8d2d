#pragma once

// The crowd scenes the benchmarks measure, with their whole starting population out.
#include <memory>
#include <string>

#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace bench_support {

// The scene after its first frames, with no citizen yet. The population file names the
// default town's anchors: other scenes keep their own.
inline std::unique_ptr<platform::World> emptyTown(const std::string& scene) {
    crowd::resetClassWideState();
    crowd::registerComponentTypes();
    platform::Random::initState(1);
    auto world = std::make_unique<platform::World>();
    world->setFrameStep(1.0f / 60.0f);
    world->sceneManager().loadScene(scene);
    world->step();
    if (scene != "Town") {
        crowd::CitizenFactory::anchors_Production.clear();
        for (platform::GameObject* object : world->findGameObjectsWithTag("Anchor"))
            crowd::CitizenFactory::anchors_Production.emplace_back(object);
    }
    crowd::CitizenFactory::quantity_Production = 0;
    world->runFor(0.1);
    return world;
}

// Makes the starting population up to that many citizens at once, as the factory places them.
inline void populate(platform::World& world, int citizens) {
    for (int k = static_cast<int>(crowd::CitizenFactory::listaGajos.size()); k < citizens; ++k)
        crowd::CitizenFactory::criaGajo_Producao(world, k,
                                                 crowd::CitizenFactory::anchorRadius_Production);
}

// The scene with its whole starting population out, made at once after the first frame
// (the factory's routine, one citizen every 0.05 s, would take minutes for the big crowds),
// then a second of frames.
inline std::unique_ptr<platform::World> crowdedWorld(const std::string& scene, int citizens) {
    auto world = emptyTown(scene);
    populate(*world, citizens);
    world->runFor(1.0);
    return world;
}

}  // namespace bench_support
