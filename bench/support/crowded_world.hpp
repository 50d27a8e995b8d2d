#pragma once

// The crowd scenes the benchmarks measure, each with its own population data, and how alive
// the crowd they time is.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/folkvale/assets_overlay.hpp"
#include "apps/folkvale/event_tally.hpp"
#include "apps/folkvale/scene_choice.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "tools/make_city/city_generator.hpp"

namespace bench_support {

// Heap bytes in use (glibc's count): freed towns do not hide the next one's growth.
inline double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

inline void freshCrowdState() {
    crowd::resetClassWideState();
    crowd::registerComponentTypes();
    platform::Random::initState(1);
}

// The scene after its first frames, with no citizen yet, the population data given (none:
// the population manager's settings alone).
inline std::unique_ptr<platform::World> emptyWorld(const platform::SceneDescription& scene,
                                                   const std::optional<std::string>& population) {
    std::string error;
    auto world = std::make_unique<platform::World>();
    world->setFrameStep(1.0f / 60.0f);
    {
        // Only the first frame reads the population file.
        folkvale::AssetsOverlay overlay;
        if (!overlay.create(platform::Resources::assetsRoot(), population, error)) fail(error);
        world->sceneManager().load(scene);
        world->step();
    }
    crowd::CitizenFactory::quantity_Production = 0;
    world->runFor(0.1);
    return world;
}

// A shipped scene, which reads its own population data at start-up, as `folkvale simulate`
// runs it: the file the scene names, or none.
inline std::unique_ptr<platform::World> emptyTown(const std::string& scene) {
    freshCrowdState();
    std::string error;
    auto choice = folkvale::SceneChoice::resolve(scene, error);
    if (!choice) fail(error);
    std::optional<std::string> population;
    if (!choice->populationFile().empty()) {
        population = folkvale::TextFile::read(choice->populationFile(), error);
        if (!population) fail(error);
    }
    return emptyWorld(choice->description(), population);
}

// A city of blocks and plazas made by the city generator, side metres across, with room
// round its anchors for that many citizens, and its own population data.
inline std::unique_ptr<platform::World> emptyGeneratedCity(double side, int citizens) {
    freshCrowdState();
    city_generator::CityOptions options;
    options.size = side;
    options.citizens = citizens;
    std::string error;
    const auto city = city_generator::makeCity(options, error);
    if (!city) fail(error);
    std::vector<std::string> problems;
    const auto scene = platform::SceneDescription::parse(city->scene, "generated city", problems);
    if (!scene || !problems.empty()) fail(problems.empty() ? "the generated city" : problems.front());
    return emptyWorld(*scene, city->population);
}

// The starting population up to that many citizens, made at once by the factory.
inline void populate(platform::World& world, int citizens) {
    auto factories = world.findObjectsOfType<crowd::CitizenFactory>();
    if (factories.empty()) fail("the scene has no citizen factory");
    crowd::CitizenFactory::quantity_Production = citizens;
    factories.front()->GenerateAdultPopulationAtOnce();
}

// The scene with its whole starting population out, made at once after the first frames
// (the factory's routine, one citizen every 0.05 s, would take minutes for the big crowds),
// then warmUp seconds of frames: past two seconds every citizen has had its first ticks.
inline std::unique_ptr<platform::World> crowdedWorld(const std::string& scene, int citizens,
                                                     double warmUp = 1.0) {
    auto world = emptyTown(scene);
    populate(*world, citizens);
    world->runFor(warmUp);
    return world;
}

// The crowd's events while it listens, counted as the timeline counts them: whether the
// crowd being timed lives (links, trades, matings).
class SocialCount {
  public:
    SocialCount() : subscription_([this](const crowd::CrowdEvent& e) { tally_.count(e); }) {}
    SocialCount(const SocialCount&) = delete;
    SocialCount& operator=(const SocialCount&) = delete;

    folkvale::IntervalCounts take() { return tally_.take(); }

  private:
    folkvale::EventTally tally_;
    crowd::CrowdEvents::Subscription subscription_;
};

}  // namespace bench_support
