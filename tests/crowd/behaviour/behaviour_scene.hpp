#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/locomotion/interaction_animations.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/town_fixture.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/random.hpp"

namespace crowd::test_support {

// A small town with a few citizens placed by hand. Nothing steps the frame loop unless a
// test does, so no tick runs but the ones a test calls.
class BehaviourScene : public TownTest {
  protected:
    BehaviourScene() { platform::Random::initState(11); }

    // A living citizen at `at` with genes 10 to 15 as given (the rest as drawn), plenty of
    // energy and connectedness, thresholds of 30 and empty resource stores.
    GajoCitizen& citizen(const platform::Vector3& at, const std::array<int, 6>& genes10to15 = {}) {
        GajoCitizen& c = spawn(at);
        setGenes(c, genes10to15);
        Metabolism& m = *c.metabolism;
        m.energy = 100.0f;
        m.connectedness = 100.0f;
        m.gajoFomeEnergyThereshold = 30.0f;
        m.connectednessLevelForSuccessThreshold = 30.0f;
        m.chemicals = {0.0f, 0.0f, 0.0f};
        return c;
    }

    static void setGenes(GajoCitizen& c, const std::array<int, 6>& genes10to15) {
        for (std::size_t i = 0; i < genes10to15.size(); ++i)
            (*c.blueprint->dna)[10 + i] = genes10to15[i];
    }

    // A worker registered as a producer, with genes 10 to 12 as given and its stores.
    GajoWorker& worker(const platform::Vector3& at, const std::array<int, 3>& genes10to12,
                       const std::array<float, 3>& stores = {}) {
        auto& object = world.createGameObject("Worker " + std::to_string(workers_++));
        object.transform().setPosition(at);
        auto& w = object.addComponent<GajoWorker>();
        w._dna = &object.addComponent<DNA>();
        for (std::size_t i = 0; i < genes10to12.size(); ++i)
            (*w._dna->dna)[10 + i] = genes10to12[i];
        w.chemicals(stores);
        CitizenFactory::listaProdutores.emplace_back(&w);
        return w;
    }

    // A bare simulated person (not a citizen) on the people's layer or another one.
    platform::GameObject& person(const platform::Vector3& at, bool onPeopleLayer = true) {
        auto& object = world.createGameObject("Person " + std::to_string(persons_++));
        object.transform().setPosition(at);
        object.addComponent<Gajo>();
        if (onPeopleLayer) object.setLayer(platform::Layers::define(Gajo::kLayer));
        return object;
    }

    static BehaviorAI& engine(GajoCitizen& c) { return *c.behavior; }
    static InteractionHandler& handler(GajoCitizen& c) { return *c.behavior->Interacao(); }
    static MemoryOfRelationships& memory(GajoCitizen& c) {
        return c.behavior->Interacao()->Memoria;
    }
    static InteractionAnimations& animations(GajoCitizen& c) {
        return *c.behavior->actions->myanimations;
    }
    static InteractionAnimations::MyState animation(GajoCitizen& c) {
        return animations(c).interactionState;
    }

    // Remembers other as a partner met before.
    static void remember(GajoCitizen& c, const GajoCitizen& other) {
        IndividualRelatioship r;
        r.id = other.id;
        r.qtInteractions = 1;
        memory(c).listOfInteractionPartners.push_back(r);
    }

    static std::vector<std::string> errors() {
        return platform::Debug::capturedTexts(platform::LogLevel::Error);
    }

  private:
    int workers_ = 0;
    int persons_ = 0;
};

}  // namespace crowd::test_support
