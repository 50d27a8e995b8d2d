#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crowd/behaviour/actions.hpp"
#include "crowd/behaviour/markov_gajo.hpp"
#include "crowd/behaviour/neighbour_scan.hpp"
#include "crowd/behaviour/psychology.hpp"
#include "crowd/behaviour/rewards.hpp"
#include "crowd/behaviour/sensing_flags.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/memory_of_relationships.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

class Dispatcher;
class GajoWorker;
class PersonGrid;

// A citizen's decision engine: owns its chain, psychology, rewards, actions and link
// handler (with the relationship memory); its sensing flags are what its chain's conditions
// read. Its heartbeat is the dispatch loop of its dispatcher, run as a timed routine on the
// citizen's own component, so that stopping the citizen's routines stops the engine.
class BehaviorAI : public SensingFlags {
  public:
    // The latest memory record of the citizen, for tools that inspect it.
    struct Snapshot {
        platform::Vector3 position;
        GajoCitizen::GajoState iEstado = GajoCitizen::GajoState::INITIALIZE;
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
        // Never filled.
        char16_t sucessoInteracao = 0;
    };

    // Distance of a partner not found.
    static constexpr float kNoDistance = NeighbourScan::kNoDistance;

    // Builds the engine for owner, marks it alive, activates its object, attaches its
    // dispatcher and starts the dispatch loop on the citizen.
    explicit BehaviorAI(GajoCitizen& owner);
    BehaviorAI(const BehaviorAI&) = delete;
    BehaviorAI& operator=(const BehaviorAI&) = delete;
    ~BehaviorAI();

    GajoCitizen* owner() const { return _owner.get(); }
    void owner(GajoCitizen* value);
    InteractionHandler* Interacao() const { return _interacaoHandler.get(); }
    void Interacao(std::unique_ptr<InteractionHandler> value);

    // Stops the dispatch loop, forgets the remembered partners and starts a new loop.
    void restart();
    // One tick: metabolism, sensing, choice, action, appraisal, learning, emotion, and the
    // snapshot (the only step of a citizen that is not alive).
    void processBehavior();
    // Closest prey, mate and producer, nearest first, with the crowding correction.
    void scanNeighbourhood();
    // The sensing flags from what the search found.
    void accessesSituation();
    // Works out the citizens' part of the next scan ahead (on any thread: it only reads),
    // for the prepass numbered pass; the tick takes it while the prepass says it holds.
    void prepareScan(const PersonGrid& grid, int peopleLayer, std::uint64_t pass);

    // Turns the chosen state into actions.
    void performAction(std::int32_t actionPerformed);
    void emotionalUpdate();
    void registaMemoria();
    // The snapshot of a citizen that has just turned zombie.
    void cleanMemoria();
    void setDistanciaObjectivo(float dist) { distanciaObjectivo = dist; }
    float getDistanciaObjectivo() const { return distanciaObjectivo; }
    // Teardown when the citizen is removed: every reference is dropped.
    void die();
    std::string showSensors() const;
    // Also kept in debugString.
    std::string getDebugString();

    // Gene tests between two genomes; a missing genome passes none.
    static bool isPrey(const Genome& own, const Genome& other);
    static bool isMate(const Genome& own, const Genome& other);

    platform::Ref<GajoCitizen> _owner;
    // Shown in the debug text; nothing advances it.
    std::int32_t currentTimeT = 0;
    std::int32_t lastActionPerformed = 255;
    std::unique_ptr<Psychology> psy;
    std::unique_ptr<MarkovGajo> myMarkov;
    std::unique_ptr<Rewards> rewards;
    std::unique_ptr<Actions> actions;
    // Seconds the dispatch loop waits after a tick.
    float dispatcherSpeed = 0.09f;
    platform::Ref<Dispatcher> dispatcher;
    platform::RoutineHandle dispatcherRoutine;
    std::unique_ptr<InteractionHandler> _interacaoHandler;
    std::string debugString;
    platform::Ref<GajoCitizen> closestPrey;
    platform::Ref<GajoCitizen> closestMate;
    platform::Ref<GajoWorker> closestProdutor;
    float distanceToClosestPrey = kNoDistance;
    float distanceToClosestMate = kNoDistance;
    float distanceToClosestProdutor = kNoDistance;
    float distanciaObjectivo = 0.0f;
    float levelOfResources = 0.0f;
    float sucessoAccaoAnterior = 0.0f;
    float exuberance = 0.0f;
    float relaxation = 0.0f;
    Snapshot snapshot;
    NeighbourScan preparedScan;
    std::uint64_t preparedPass = 0;  // the prepass it was worked out for; 0: none
    float reward = 0.0f;
    std::int32_t actionPerformed = -1;
    float valueRet = 0.0f;
    std::int32_t previousPartnerID = -1;
    std::int32_t qtInteractionsWithThisPartner = 0;
    platform::Vector3 v3Aux;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t time = 0;

  private:
    // If in a link with a partner farther than the break-off distance, ends the link.
    void seEstaEmInteracaoFinalizaPoruqeEstaLonge();
    // What a scan found becomes the partners, distances and counts the flags are set from.
    void take(const NeighbourScan& scan);
    void startDispatchLoop();
    void stopDispatchLoop();
};

}  // namespace crowd
