/*
 * Carries a citizen through its life: creation, daily upkeep while alive, starvation into a
 * zombie, rebirth at the cemetery point and final removal. The life state decides what each frame
 * does, and the transitions change it together with the walker, metabolism and decision engine,
 * then announce the change to the crowd. Creation builds the components first, then the genome,
 * then the engine and metabolism that depend on it. Rebirth reuses the same object and genome
 * array, while removal hands that array to a new citizen before tearing this one down.
 */
#include "crowd/population/gajo_citizen.hpp"

#include <cstddef>
#include <optional>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/locomotion/look_at.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/method_extension_for_components.hpp"
#include "crowd/population/utils.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/ui/world_space_label.hpp"

namespace crowd {

using platform::Vector3;
using V = AnimatorVocabulary;

namespace {

constexpr float kWalkThreshold = 0.15f;    // farther than this from the destination: walking
constexpr float kMeshSearchRadius = 5.0f;  // a linked citizen with no mesh this near stops
constexpr double kMostDistance = 100000.0;  // metres: beyond any town
constexpr double kMostWeight = 1000.0;      // of a reward's part: far past any that means something

}  // namespace

GajoCitizen::GajoCitizen() : emptyDNA(static_cast<std::size_t>(DNA::DNA_LENGHT), 0) {}

// Out of line: the decision engine is only declared in the header.
GajoCitizen::~GajoCitizen() = default;

std::string_view GajoCitizen::stateName(GajoState state) {
    switch (state) {
        case GajoState::INITIALIZE:
            return "INITIALIZE";
        case GajoState::VIVO:
            return "VIVO";
        case GajoState::MORTO:
            return "MORTO";
        case GajoState::DECOMPOS:
            return "DECOMPOS";
        case GajoState::ZOMBIE:
            return "ZOMBIE";
    }
    return "";
}

// The base equipment comes first because it creates the walker used at the end. The decision
// engine does not exist yet at this stage; init() makes it afterwards.
void GajoCitizen::myawake() {
    initializeGajo();

    // Debug text over the citizen; the system writes nothing into it.
    auto& label = MethodExtensionForComponents::GetOrAddComponent<platform::WorldSpaceLabel>(*this);
    label.setCharacterSize(0.5f);
    label.setOffsetZ(0.0f);
    label.setLineSpacing(1.0f);
    label.setAnchor(platform::TextAnchor::UpperCenter);
    label.setAlignment(platform::TextAlignment::Center);
    label.setTabSize(4);
    label.setColor(platform::Color::white());
    label.setRichText(true);

    LookAt& look = addComponent<LookAt>();
    orientation = &look;
    // Without a child named "Head", look.head is left as it was.
    if (platform::Transform* head = transform().find("Head")) look.head = &head->gameObject();

    blueprint = &addComponent<DNA>();
    // A template may carry the metabolism with its rates set.
    metabolism = &MethodExtensionForComponents::GetOrAddComponent<Metabolism>(*this);

    if (walker) {
        walker->init(*this);
        walker->initializeGoalPoints();
    }
}

void GajoCitizen::init(int regNum, Genome dnaMyParent) {
    myawake();
    // Must be noted before the move below, which leaves dnaMyParent null.
    const bool hasParent = dnaMyParent != nullptr;
    blueprint->initializeGType(std::move(dnaMyParent));
    behavior = std::make_unique<BehaviorAI>(*this);
    // The weights are copied once here, so template settings have to be read before init(); later
    // changes to mWeight or uWeight do not reach the rewards.
    behavior->rewards->mWeight = mWeight;
    behavior->rewards->uWeight = uWeight;
    // Needs the genome that initializeGType has just put in place.
    metabolism->initialize(blueprint->dna);
    // A newborn starts at one of its goal points, the population's nurseries.
    if (hasParent && Global::hasNurseries && walker && !walker->goalPoints.empty()) {
        const int k = platform::Random::range(0, static_cast<int>(walker->goalPoints.size()));
        transform().setPosition(walker->goalPoints[static_cast<std::size_t>(k)]);
    }
    // Set before the event so that listeners read the final number. This body does not set iEstado
    // itself, and while that stays INITIALIZE, update() returns at once.
    id = regNum;
    CrowdEvents::citizen(CrowdEvent::Kind::Created, *this, nullptr);
}

void GajoCitizen::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    // Distances may not be negative, whereas the two weights below may be; the prices are read
    // without a range.
    reader.readInRange(settings, "proxemia", proxemia, 0.0, kMostDistance);
    reader.readInRange(settings, "hitDistance", hitDistance, 0.0, kMostDistance);
    reader.readInRange(settings, "reproductiveDistance", reproductiveDistance, 0.0, kMostDistance);
    reader.readInRange(settings, "deathRadius", deathRadius, 0.0, kMostDistance);
    reader.read(settings, "priceMovement", priceMovement);
    reader.read(settings, "priceAttack", priceAttack);
    reader.readInRange(settings, "mWeight", mWeight, -kMostWeight, kMostWeight);
    reader.readInRange(settings, "uWeight", uWeight, -kMostWeight, kMostWeight);
}

void GajoCitizen::update() {
    switch (iEstado) {
        case GajoState::VIVO:
            // Strictly below zero: a citizen with exactly 0 energy stays alive.
            if (metabolism && metabolism->energy < 0.0f) turnToZombie();
            break;
        case GajoState::MORTO:
        case GajoState::ZOMBIE:
            // For a zombie the target is its cemetery point. With the default radius of 250, one
            // that starves 200 away is reborn at its next update without walking there. After
            // remove() the walker reference is empty, so a dead citizen awaiting destruction is
            // not reborn.
            if (walker && Vector3::distance(transform().position(), walker->target()) < deathRadius)
                die_e_renasce();
            break;
        case GajoState::INITIALIZE:
        case GajoState::DECOMPOS:
            return;
    }
    // A citizen that has just turned zombie skips this; one just reborn does not.
    if (iEstado == GajoState::VIVO) keepLinkInShape();
}

// Tells three cases apart: no link, a link with a partner present, and a link or pose whose
// partner is gone.
void GajoCitizen::keepLinkInShape() {
    if (!walker || !behavior || !behavior->Interacao()) return;
    InteractionHandler& handler = *behavior->Interacao();
    platform::Animator* controller = walker->Animacao();

    const bool interactPose = controller && controller->getBool(V::interact);
    // Both must be off: while the animator still holds the interact pose, the citizen is treated
    // as linked even if the handler has finished.
    if (!handler.isInteracting && !interactPose) {
        handler.resetInteractionAnimationVariables();
        platform::NavMeshAgent* agent =
            walker->Navigation() ? walker->Navigation()->agent() : nullptr;
        // An agent 0.10 from its destination stands, one 0.20 away walks; the margin keeps small
        // leftovers of distance from counting as walking.
        if (controller && agent)
            controller->setBool(V::walk, Vector3::distance(transform().position(),
                                                           agent->destination()) > kWalkThreshold);
        return;
    }
    if (handler.interactingPartner()) {
        handler.stepAwayYourBreathIsTooStinky();
        if (LookAt* look = orientation.get()) look->rotateBodyToPartner();
        handler.breakIfFarAway();
        platform::NavMeshHit hit;
        // The search starts one unit above the citizen's position and goes through the cache,
        // since a linked citizen hardly moves between frames.
        if (!groundUnderLink_.samplePosition(world().service<platform::NavMesh>(),
                                             transform().position() + Vector3::up(),
                                             kMeshSearchRadius, platform::NavMesh::AllAreas, hit))
            handler.stop(link_end::offMesh);
        return;
    }
    // Nobody is left to interact with, so the link is ended rather than leaving the citizen held
    // in it.
    handler.stop();
}

void GajoCitizen::startInteraction(GajoCitizen& g, float duracao) {
    if (behavior && behavior->Interacao()) behavior->Interacao()->start(g, duracao);
}

void GajoCitizen::startInteraction(GajoWorker& m, float duracao) {
    if (behavior && behavior->Interacao()) behavior->Interacao()->start(m, duracao);
}

void GajoCitizen::stopInteraction(std::string_view why) {
    // Does nothing outside VIVO, so a transition that wants the link ended through here must call
    // it before changing iEstado, as turnToZombie() does.
    if (iEstado != GajoState::VIVO) return;
    if (behavior && behavior->Interacao()) behavior->Interacao()->stop(why);
}

void GajoCitizen::turnToZombie() {
    InteractionHandler* handler = behavior ? behavior->Interacao() : nullptr;
    if (iEstado == GajoState::VIVO && handler &&
        handler->interactionState != InteractionHandler::InteractionState::NEPIA) {
        handler->interactionState = InteractionHandler::InteractionState::WANTS_TO_BREAK_LINK;
        stopInteraction(link_end::zombie);
    }
    iEstado = GajoState::ZOMBIE;
    world().noteChanged(gameObject());  // others' scans read the state
    if (behavior && behavior->psy) {
        // Mood and emotion both fall back to the inborn personality.
        behavior->psy->mood = behavior->psy->personality;
        behavior->psy->emotion = behavior->psy->personality;
    }
    if (behavior && behavior->myMarkov) behavior->myMarkov->currentState = 1;
    if (behavior) behavior->cleanMemoria();
    // Ends the heartbeat: no more ticks, the metabolism stands still.
    stopAllRoutines();
    if (walker) {
        // update() measures the distance to this target to decide on rebirth, so it must be the
        // cemetery point for the cycle to close.
        walker->target(walker->cemiterio);
        walker->preferedPosition = walker->cemiterio;
    }
    // Stays off until die_e_renasce() enables it again.
    if (metabolism) metabolism->setEnabled(false);
    if (walker) {
        walker->goalPoints.clear();
        if (walker->Navigation()) walker->Navigation()->startWalking();
    }
    CrowdEvents::citizen(CrowdEvent::Kind::BecameZombie, *this, nullptr);
}

// A majority vote per bit among this citizen and its remembered partners, with one vote each. All
// votes are counted before any bit is written, because a partner's array can be this very array
// when genomes are shared.
void GajoCitizen::recombineGenome() {
    if (!blueprint || !blueprint->dna || !behavior || !behavior->Interacao()) return;
    std::vector<int>& own = *blueprint->dna;
    std::vector<float> acc(own.size(), 0.0f);
    int k = 0;
    for (const IndividualRelatioship& partner :
         behavior->Interacao()->Memoria.listOfInteractionPartners) {
        // Partners met while not alive, not cooperative or in a trade left no genome.
        if (!partner.dna || Utils::arrayCompare(*partner.dna, emptyDNA)) continue;
        ++k;
        // Positions missing from a shorter partner genome count as 0, since the number of voters
        // is the same for every bit.
        for (std::size_t j = 0; j < acc.size() && j < partner.dna->size(); ++j)
            if ((*partner.dna)[j] == 1) acc[j] += 1.0f;
    }
    // Without a usable partner the genome stays as it is.
    if (k == 0) return;
    // The extra voter is the citizen itself. With two partners holding 1 and 0 and an own bit of
    // 1, x is 2/3 and the bit becomes 1. With one partner that disagrees, x is exactly 1/2 and the
    // draw decides.
    const float voters = static_cast<float>(k + 1);
    for (std::size_t j = 0; j < own.size(); ++j) {
        const float x = (acc[j] + static_cast<float>(own[j])) / voters;
        if (x > 0.5f)
            own[j] = 1;
        else if (x < 0.5f)
            own[j] = 0;
        else
            own[j] = platform::Random::value() > 0.5f ? 1 : 0;  // a tie is a fair draw
    }
}

void GajoCitizen::die_e_renasce() {
    // In place: every holder of the genome array sees the new bits.
    recombineGenome();
    // Follows the recombination so that the metabolism is set up from the new bits.
    if (metabolism && blueprint) metabolism->initialize(blueprint->dna);
    if (behavior) behavior->restart();
    if (metabolism) metabolism->setEnabled(true);
    if (walker) {
        walker->init(*this);
        walker->initializeGoalPoints();
        walker->getNextGoalPoint();
    }
    // Set once the parts are ready again, and before the notice and the event, so both report a
    // living citizen.
    iEstado = GajoState::VIVO;
    world().noteChanged(gameObject());  // others' scans read the state
    CrowdEvents::citizen(CrowdEvent::Kind::Reborn, *this, nullptr);
}

void GajoCitizen::remove() {
    platform::World& w = world();
    const Vector3 position = transform().position();

    // Done while the blueprint still exists. DNA takes over a parent's array and mutates it in
    // place, so the descendant shares this genome rather than a copy.
    CitizenFactory::createGajo(w, blueprint ? blueprint->dna : nullptr);

    iEstado = GajoState::MORTO;
    world().noteChanged(gameObject());  // others' scans read the state
    stopAllRoutines();

    // Every link in the population is broken, and nobody keeps heading for this citizen.
    std::optional<std::size_t> ownSlot;
    for (std::size_t k = 0; k < CitizenFactory::listaGajos.size(); ++k) {
        GajoCitizen* other = CitizenFactory::listaGajos[k].get();
        if (!other) continue;
        // Only an exact match counts as heading here; such a walker is given its own position as
        // target.
        if (other->walker && other->walker->target() == position)
            other->walker->target(other->transform().position());
        if (other->behavior) {
            if (InteractionHandler* handler = other->behavior->Interacao()) {
                // Calls the handler directly because stopInteraction() would skip citizens that
                // are not VIVO, this one included by now.
                handler->stop(link_end::removed);
                if (other->behavior->dispatcher && handler->Memoria.idInteractionPartner == id)
                    handler->Memoria.idInteractionPartner = -1;
            }
        }
        if (other == this) ownSlot = k;
    }

    if (behavior) {
        if (Dispatcher* d = behavior->dispatcher.get()) {
            // The dispatcher is switched off and loses its owner before destruction, so it no
            // longer refers to this citizen.
            d->isDispatcherActive = false;
            d->_owner.reset();
            w.destroy(*d);
        }
        behavior->dispatcher.reset();
        behavior->die();
    }
    behavior.reset();

    if (walker) {
        walker->die();
        w.destroy(*walker);
        walker.reset();
    }
    // The slot is emptied, not erased, so the other citizens keep their indices; loops over the
    // list must skip null entries, as the one above does.
    if (ownSlot) CitizenFactory::listaGajos[*ownSlot].reset();
    w.destroy(gameObject());
}

}  // namespace crowd
