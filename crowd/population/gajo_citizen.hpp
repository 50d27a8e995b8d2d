#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "crowd/behaviour/actions.hpp"
#include "crowd/events/crowd_event.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/ref.hpp"
#include "platform/nav/nav_mesh_sample_cache.hpp"

namespace crowd {

class BehaviorAI;
class GajoWorker;
class LookAt;

// A simulated adult: its registration number, life state, genome, metabolism and the
// decision engine it owns. It starves into a zombie that walks to its cemetery point, is
// reborn there with a genome recombined from the partners it remembers, and can be removed
// for good, leaving a descendant.
class GajoCitizen : public Gajo {
public:
    enum class GajoState : std::int32_t {
        INITIALIZE = 0,
        VIVO = 1,
        MORTO = 2,
        DECOMPOS = 3,
        ZOMBIE = 4,
    };
    // The member's name as logs and reports print it; empty for a value outside the list.
    static std::string_view stateName(GajoState state);

    GajoCitizen();
    ~GajoCitizen() override;

    // initializeGajo, then the citizen's own components.
    void myawake();
    // Full creation with a registration number, from a parent's genome or a random one.
    void init(int regNum, Genome dnaMyParent);
    int getId() const { return id; }

    void update() override;
    // Its distances and prices, from the settings its template gives the citizens.
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void startInteraction(GajoCitizen& g, float duracao);
    void startInteraction(GajoWorker& m, float duracao);
    // why: told to the crowd's event stream if this ends a link.
    void stopInteraction(std::string_view why = link_end::stopped);
    void turnToZombie();
    void die_e_renasce();
    void remove();

    int id = 0;
    GajoState iEstado = GajoState::INITIALIZE;
    platform::Ref<DNA> blueprint;
    platform::Ref<Metabolism> metabolism;
    std::unique_ptr<BehaviorAI> behavior;
    // Facing component.
    platform::Ref<LookAt> orientation;
    // Living citizens nearer than this are counted in bNumNeighbours.
    float proxemia = 5.25f;
    std::uint8_t bNumNeighbours = 0;
    float hitDistance = 3.1f;
    float reproductiveDistance = 3.1f;
    std::uint8_t bInteractingNeighbours = 0;
    float joyfullness = 0.0f;
    float priceBreathing = 0.1f;
    float priceJoy = 1.0f;
    float priceCollision = 1.0f;
    float priceRotation = 0.001f;
    float priceSearchForFood = 0.01f;
    float priceMovement = 0.01f;
    float priceAttack = 5.0f;
    float priceOutOfBounds = 1.0f;
    float pricePlay = 1.0f;
    float priceMate = 0.5f;
    float priceReproduz = 11.0f;
    float priceMoveAway = 0.01f;
    float priceWander = 0.01f;
    float priceAttemptToMate = 2.5f;
    float priceFomeGajo = 0.001f;
    float priceFomeCarc = 0.001f;
    float priceComeGajo = 0.001f;
    float priceRoda = 0.001f;
    Actions::TypeOfActionBeingPerformed whatAmIDoing = Actions::TypeOfActionBeingPerformed::NEPIA;
    int indexLayer = 0;
    // A zombie nearer than this to its walker's target is reborn.
    float deathRadius = 250.0f;
    // The weights the citizen's rewards appraise motivation and urgency with, handed to them
    // when the citizen is made (settable per template, like the other numbers here).
    float mWeight = 0.25f;
    float uWeight = 0.25f;
    // Remembered genomes equal to this are not taken into account at rebirth.
    std::vector<int> emptyDNA;

private:
    // The upkeep of an ongoing link, every frame of a living citizen.
    void keepLinkInShape();
    void recombineGenome();

    // The mesh under a linked citizen, who stands still while the link lasts.
    platform::NavMeshSampleCache groundUnderLink_;
};

}  // namespace crowd
