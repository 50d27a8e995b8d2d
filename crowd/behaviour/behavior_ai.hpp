#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "crowd/behaviour/actions.hpp"
#include "crowd/behaviour/markov_gajo.hpp"
#include "crowd/behaviour/psychology.hpp"
#include "crowd/behaviour/rewards.hpp"
#include "crowd/behaviour/sensing_flags.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/memory_of_relationships.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

class GajoCitizen;

// A citizen's decision engine: owns its chain, psychology, rewards, actions and link
// handler (with the relationship memory); its sensing flags are what its chain's conditions
// read. Its heartbeat is a timed routine running on the citizen's own component, so that
// stopping the citizen's routines stops the engine.
class BehaviorAI : public SensingFlags {
public:
    // The latest memory record of the citizen, for tools that inspect it.
    struct Snapshot {
        platform::Vector3 position;
        std::int32_t iEstado = 0;
        platform::Vector3 mood;
        float duracaoMediaInteracoes = 0.0f;
        std::string action;
        platform::Vector3 emotion;
        platform::Vector3 personality;
        float energy = 0.0f;
        float connectedness = 0.0f;
        platform::Vector3 chemicals;
        // The genome array itself, shared.
        Genome blueprint;
        std::int32_t numeroInteracoes = 0;
        std::int32_t totalCooperativeInteractionsW = 0;
        std::int32_t totalInteractionsN = 0;
        MemoryOfRelationships::TypeRelationship typeOfInteraction =
            MemoryOfRelationships::TypeRelationship::VOID;
        float energyTolerance = 0.0f;
        std::int32_t actionPerformed = 0;
        char16_t sucessoInteracao = 0;
    };

    static constexpr float kNoDistance = 999999.0f;

    // Builds the engine for owner, marks it alive, activates its object and starts the
    // heartbeat on it.
    explicit BehaviorAI(GajoCitizen& owner);
    BehaviorAI(const BehaviorAI&) = delete;
    BehaviorAI& operator=(const BehaviorAI&) = delete;
    ~BehaviorAI();

    GajoCitizen* owner() const { return _owner.get(); }
    void owner(GajoCitizen* value);
    InteractionHandler* Interacao() const { return _interacaoHandler.get(); }

    // Stops the heartbeat, forgets the remembered partners and starts a new heartbeat.
    void restart();
    // One tick: the metabolic step, only while the owner is alive.
    void processBehavior();
    // The snapshot of a citizen that has just turned zombie.
    void cleanMemoria();
    // Teardown when the citizen is removed: every reference is dropped.
    void die();

    void setDistanciaObjectivo(float dist) { distanciaObjectivo = dist; }
    float getDistanciaObjectivo() const { return distanciaObjectivo; }

    platform::Ref<GajoCitizen> _owner;
    std::int32_t currentTimeT = 0;
    std::int32_t lastActionPerformed = 255;
    std::unique_ptr<Psychology> psy;
    std::unique_ptr<MarkovGajo> myMarkov;
    std::unique_ptr<Rewards> rewards;
    // The action repertoire; none until one is attached.
    std::unique_ptr<Actions> actions;
    // Seconds the heartbeat waits between ticks.
    float dispatcherSpeed = 0.09f;
    platform::RoutineHandle dispatcherRoutine;
    std::unique_ptr<InteractionHandler> _interacaoHandler;
    std::string debugString;
    platform::Ref<GajoCitizen> closestPrey;
    platform::Ref<GajoCitizen> closestMate;
    float distanceToClosestPrey = kNoDistance;
    float distanceToClosestMate = kNoDistance;
    float distanceToClosestProdutor = kNoDistance;
    float distanciaObjectivo = 0.0f;
    float levelOfResources = 0.0f;
    float sucessoAccaoAnterior = 0.0f;
    Snapshot snapshot;
    float reward = 0.0f;
    std::int32_t actionPerformed = -1;
    float valueRet = 0.0f;
    std::int32_t previousPartnerID = -1;
    std::int32_t qtInteractionsWithThisPartner = 0;

private:
    platform::Routine dispatchLoop();
    void startDispatchLoop();
    void stopDispatchLoop();
};

}  // namespace crowd
