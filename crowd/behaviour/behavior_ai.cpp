/*
 * Runs one citizen's decision tick and keeps the state that the tick works on. processBehavior
 * fixes the order: metabolism, search for the nearest prey, mate and producer, reduction of the
 * findings to yes/no flags, the Markov chain's choice of an action number, the action itself, and
 * then the reward that goes back into the chain. The steps pass data through members rather than
 * arguments, so moving one makes it work on the previous tick's values. A dispatcher routine
 * started on the citizen belongs to the same object and is stopped in the destructor. After die()
 * most parts are gone, which is why so many methods test their pointers first.
 */
#include "crowd/behaviour/behavior_ai.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

#include "crowd/behaviour/sensing_prepass.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/locomotion/interaction_animations.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_checks.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/person_grid.hpp"
#include "crowd/population/population_manager.hpp"
#include "crowd/population/utils.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {

namespace {

using platform::Debug;
using platform::Vector3;
using AnimState = InteractionAnimations::MyState;
using Type = MemoryOfRelationships::TypeRelationship;
using State = GajoCitizen::GajoState;

constexpr std::string_view kPersonalityRule =
    "\n-PERSONALITY------------------------------------------------------";
constexpr std::string_view kHistoricalRule =
    "\n-HISTORICAL---------------------------------------------------------\n";
constexpr std::string_view kLastRule =
    "\n-LAST------------------------------------------------------------------\n";


std::string number(float v) { return Utils::toText(v); }

std::string number(std::int32_t v) { return std::to_string(v); }

std::string_view truth(bool b) { return b ? "True" : "False"; }

std::string triple(const Vector3& v) { return number(v.x) + " " + number(v.y) + " " + number(v.z); }

// An index past the end of either genome counts as a mismatch, so short or empty genomes make
// isPrey and isMate answer false instead of reading out of bounds.
bool gene(const std::vector<int>& genes, std::size_t index, const std::vector<int>& others,
          std::size_t otherIndex) {
    return index < genes.size() && otherIndex < others.size() && genes[index] == others[otherIndex];
}

Vector3 positionOf(const platform::Component& c) { return c.transform().position(); }

}  // namespace

BehaviorAI::BehaviorAI(GajoCitizen& owner) : _owner(owner) {
    actions = std::make_unique<Actions>(owner);
    _interacaoHandler = std::make_unique<InteractionHandler>(owner);
    myMarkov = std::make_unique<MarkovGajo>(this);
    psy = std::make_unique<Psychology>();
    // Without a blueprint the personality stays as Psychology constructed it.
    if (owner.blueprint) psy->personality = owner.blueprint->getPersonality();
    // After the link handler: the rewards take it at construction.
    rewards = std::make_unique<Rewards>(*this);
    Dispatcher& attached = owner.gameObject().addComponent<Dispatcher>();
    // Has to be set before startDispatchLoop at the end of the constructor, which starts nothing
    // while this reference is empty.
    dispatcher = attached;
    attached.setOwner(&owner);
    owner.iEstado = State::VIVO;
    owner.world().noteChanged(owner.gameObject());
    // Made now, so that it is there for the first frame's ticks.
    owner.world().service<SensingPrepass>();
    owner.gameObject().setActive(true);
    startDispatchLoop();
}

// The routine runs on the citizen's component, not on this object, so it has to be stopped here
// rather than left to end with the members.
BehaviorAI::~BehaviorAI() { stopDispatchLoop(); }

void BehaviorAI::owner(GajoCitizen* value) { _owner = value; }

void BehaviorAI::Interacao(std::unique_ptr<InteractionHandler> value) {
    _interacaoHandler = std::move(value);
}

void BehaviorAI::startDispatchLoop() {
    GajoCitizen* o = owner();
    Dispatcher* d = dispatcher.get();
    // On the citizen's own component, so that stopping the citizen's routines stops it.
    if (o && d) dispatcherRoutine = o->startRoutine(d->init());
}

void BehaviorAI::stopDispatchLoop() {
    // With the citizen gone or the routine already finished there is nothing to stop. The handle
    // is cleared in either case, so a second call is harmless.
    if (GajoCitizen* o = owner(); o && dispatcherRoutine.running())
        o->stopRoutine(dispatcherRoutine);
    dispatcherRoutine = {};
}

// Forgetting the partner list makes everybody a stranger again for accessesSituation; the other
// totals in the memory are left alone. After die() the dispatcher reference is empty, so the loop
// is stopped but not started again.
void BehaviorAI::restart() {
    stopDispatchLoop();
    if (_interacaoHandler) _interacaoHandler->Memoria.listOfInteractionPartners.clear();
    startDispatchLoop();
}

// ---------------------------------------------------------------------------------------
// The tick

void BehaviorAI::processBehavior() {
    GajoCitizen* o = owner();
    if (!o) return;
    // A dead citizen skips the whole decision part but still gets its snapshot refreshed below.
    if (alive(o) && myMarkov && rewards) {
        if (o->metabolism) {
            o->metabolism->performMetabolicFunctions();
            const auto& c = o->metabolism->chemicals;
            levelOfResources = c[0] + c[1] + c[2];
        }
        // The search must come before the flags, and the flags before the choice:
        // accessesSituation reads the closest references and distances set here, and performAction
        // uses the same references as its targets.
        scanNeighbourhood();
        accessesSituation();
        actionPerformed = myMarkov->processMarkovChoice();
        performAction(actionPerformed);
        reward = rewards->calculatesAppraisal();
        // Gets the reward before the cap below is applied to it.
        rewards->determinesBonusReward(actionPerformed, reward);
        lastActionPerformed = actionPerformed;
        // The chain learns at most 0.9 a tick.
        if (reward >= 10.0f) reward = 9.0f;
        myMarkov->updatesChain(reward / 10.0f);
        emotionalUpdate();
    }
    // Has to come before the gain is zeroed on the next line, because the snapshot label tells a
    // win from a loss by that gain.
    registaMemoria();
    // Life and handler are tested again because the citizen can have died during this tick, and
    // die() destroys the handler.
    if (alive(o) && _interacaoHandler) _interacaoHandler->Memoria.ganhoTradingOrSocializing = 0.0f;
}

// One match out of three is enough, and the relation has a direction: genes 13 to 15 of the hunter
// are held against genes 10 to 12 of the other. With own[13] = 2 and other[10] = 2 the other is
// prey, yet the reverse call compares different genes and may say no.
bool BehaviorAI::isPrey(const Genome& own, const Genome& other) {
    if (!own || !other) return false;
    return gene(*own, 13, *other, 10) || gene(*own, 14, *other, 11) || gene(*own, 15, *other, 12);
}

// Compares the same three positions on both sides, so the answer is the same whichever citizen
// asks. Genes 13 to 15 of 1, 2, 3 against 1, 2, 5 give two matches and a mate; against 1, 4, 5
// they give one and no mate.
bool BehaviorAI::isMate(const Genome& own, const Genome& other) {
    if (!own || !other) return false;
    const int matches = int{gene(*own, 13, *other, 13)} + int{gene(*own, 14, *other, 14)} +
                        int{gene(*own, 15, *other, 15)};
    return matches >= 2;
}

void BehaviorAI::scanNeighbourhood() {
    GajoCitizen* o = owner();
    if (!alive(o)) return;
    // Everything is reset first, so a search that finds nothing, or whose result is rejected by
    // take, leaves "nobody near" and not last tick's targets.
    closestPrey.reset();
    closestMate.reset();
    closestProdutor.reset();
    distanceToClosestPrey = kNoDistance;
    distanceToClosestMate = kNoDistance;
    distanceToClosestProdutor = kNoDistance;
    o->bNumNeighbours = 0;
    o->bInteractingNeighbours = 0;

    const Genome& own = genomeOf(*o);
    const Vector3 here = positionOf(*o);

    // Producers are searched directly in the factory's list on every call; the prepared scan and
    // the grid below supply just the people.
    for (const platform::Ref<GajoWorker>& entry : CitizenFactory::listaProdutores) {
        GajoWorker* worker = entry.get();
        if (!worker) continue;
        const float d = Vector3::distance(here, positionOf(*worker));
        // The cheap distance test goes first, so genes are compared just for workers that would be
        // a new nearest. The strict comparison keeps the earlier entry on a tie.
        if (d < distanceToClosestProdutor && isPrey(own, worker->dna())) {
            closestProdutor = worker;
            distanceToClosestProdutor = d;
        }
    }

    // A scan prepared earlier is used only if the prepass confirms it for this citizen at its
    // present position; otherwise the grid is searched now.
    if (SensingPrepass* prepass = o->world().findService<SensingPrepass>();
        prepass && prepass->holds(*this, here)) {
        take(preparedScan);
        return;
    }
    PersonGrid& grid = o->world().service<PersonGrid>();
    grid.refresh();
    const int peopleLayer = platform::Layers::nameToLayer(Gajo::kLayer);
    NeighbourScan scan = NeighbourScan::of(grid, *o, here, own, peopleLayer);
    // A registry changed behind the grid's back (cleared and refilled) is caught here.
    if (!scan.consistent) {
        grid.invalidate();
        grid.refresh();
        scan = NeighbourScan::of(grid, *o, here, own, peopleLayer);
    }
    // If the second scan is inconsistent too, take ignores it and the reset values from the top
    // stand for this tick.
    take(scan);
}

// Stores a scan for later without touching the closest references or the citizen's counters; those
// change when scanNeighbourhood takes the result.
void BehaviorAI::prepareScan(const PersonGrid& grid, int peopleLayer, std::uint64_t pass) {
    const GajoCitizen* o = owner();
    // The pass number is zeroed first and set last, so an early return for a missing owner cannot
    // leave an old scan marked with a current pass.
    preparedPass = 0;
    if (!o) return;
    preparedScan = NeighbourScan::of(grid, *o, positionOf(*o), genomeOf(*o), peopleLayer);
    preparedPass = pass;
}

void BehaviorAI::take(const NeighbourScan& scan) {
    if (!scan.consistent) return;
    // Dereferenced without a test: the caller, scanNeighbourhood, has already returned if the
    // citizen is not alive.
    GajoCitizen& o = *owner();
    closestPrey = scan.prey;
    closestMate = scan.mate;
    distanceToClosestPrey = scan.preyDistance;
    distanceToClosestMate = scan.mateDistance;
    o.bInteractingNeighbours = scan.interacting;
    o.bNumNeighbours = scan.neighbours;
}

void BehaviorAI::accessesSituation() {
    GajoCitizen* o = owner();
    if (!alive(o) || !_interacaoHandler) return;
    // The flags are rebuilt from nothing on each call, since the code below mostly just raises
    // them. bEmergency is not among them and keeps its value.
    bConhecido = bDesconhecido = bInteract = bNInteract = false;
    bFome = bHeat = bPertoProdutor = bProdutorExists = false;
    bPertoPrey = bPreyExists = bPertoMate = bMateExists = false;
    hasProdutores = Global::hasProdutores;

    if (const Metabolism* m = o->metabolism.get()) {
        // Both needs are strict "below the threshold" tests, so a level exactly on it raises no
        // flag. Without a metabolism both stay false.
        bFome = m->energy < m->gajoFomeEnergyThereshold;
        bHeat = m->connectedness < m->connectednessLevelForSuccessThreshold;
    }

    const InteractionHandler& handler = *_interacaoHandler;
    const auto known = [&handler](const GajoCitizen& partner) {
        const auto& list = handler.Memoria.listOfInteractionPartners;
        return std::any_of(list.begin(), list.end(),
                           [&](const IndividualRelatioship& r) { return r.id == partner.id; });
    };
    const auto describe = [this, &known](const GajoCitizen& partner) {
        // Sets both flags, not one, to overwrite what a nearer rule left behind. Beside a producer
        // and an unknown prey, bConhecido is first true from the producer and then false, with
        // bDesconhecido true, from the prey.
        bConhecido = false;
        bDesconhecido = true;
        if (known(partner)) {
            bConhecido = true;
            bDesconhecido = false;
        }
    };

    // Later partners override the known/unknown flags: mate over prey over producer.
    if (Global::hasProdutores && closestProdutor) {
        bProdutorExists = true;
        if (distanceToClosestProdutor < handler.interactingDistance_max) {
            bPertoProdutor = true;
            bConhecido = true;
            bNInteract = true;
        }
    }
    if (const GajoCitizen* prey = closestPrey.get()) {
        bPreyExists = true;
        // A target out of range still raises its "exists" flag but leaves the known/unknown pair
        // untouched.
        if (distanceToClosestPrey < handler.interactingDistance_max) {
            bPertoPrey = true;
            describe(*prey);
        }
    }
    if (const GajoCitizen* mate = closestMate.get()) {
        bMateExists = true;
        if (distanceToClosestMate < o->reproductiveDistance) {
            bPertoMate = true;
            describe(*mate);
        }
    }
    // Read before processMarkovChoice runs in this tick, so it is the state the chain was left in
    // earlier.
    const std::int32_t s = myMarkov ? myMarkov->currentState : 0;
    // These are the encounter states, in which performAction prices a mate or a trade. bInteract
    // and bNInteract are not strict opposites: a near producer has already set bNInteract, so in
    // state 5 beside one both are true.
    if (s == 5 || s == 6 || s == 9 || s == 10)
        bInteract = true;
    else
        bNInteract = true;
}

// ---------------------------------------------------------------------------------------
// Action choice

void BehaviorAI::seEstaEmInteracaoFinalizaPoruqeEstaLonge() {
    GajoCitizen* o = owner();
    InteractionHandler* handler = _interacaoHandler.get();
    // Acts only while the link is still marked as interacting, so a caller that wants the
    // far-apart ending has to call this before it clears the flag.
    if (!o || !handler || !handler->isInteracting) return;
    const GajoCitizen* partner = handler->interactingPartner();
    if (!partner) return;
    // Uses the trading distance for each kind of partner, although a mate counts as near by
    // reproductiveDistance.
    if (Vector3::distance(positionOf(*o), positionOf(*partner)) > handler->interactingDistance_max)
        handler->stop(link_end::farApart);
}

// Carries out action s and leaves its value in valueRet and its goal distance in
// distanciaObjectivo. The number is a copy: when it is changed to wandering below, actionPerformed
// in processBehavior keeps the chain's choice, so the bonus reward and the snapshot label still
// refer to that choice.
void BehaviorAI::performAction(std::int32_t s) {
    GajoCitizen* o = owner();
    if (!o || !_interacaoHandler || !actions) return;
    InteractionHandler& handler = *_interacaoHandler;
    MemoryOfRelationships& memory = handler.Memoria;
    InteractionAnimations* animations = actions->myanimations.get();

    const auto set = [animations](AnimState state) {
        if (animations) animations->interactionState = state;
    };
    const auto play = [animations]() {
        if (animations) animations->anima();
    };
    const auto setAndPlay = [&](AnimState state) {
        set(state);
        play();
    };
    const auto logError = [o](std::string_view text, std::string_view after = {}) {
        Debug::logError(std::string(text) + std::string(GajoCitizen::stateName(o->iEstado)) +
                        std::string(after));
    };
    const auto recordNoPartner = [&memory]() {
        // An id of -1 with type VOID stands for "no partner", so moving and wandering do not keep
        // the last encounter's partner on record.
        memory.setInteractionPartner(-1, -1.0f, Type::VOID);
    };
    const auto recordPartner = [&memory, this](const GajoCitizen& partner, Type type) {
        memory.setInteractionPartner(partner.id, valueRet, type);
    };
    const auto clearPartnerCounters = [&memory]() {
        memory.totalInteracoesComEsteGajo = 0;
        memory.totalCooperativeActionComEsteGajo = 0;
    };
    // For one partner the counter runs 0, 1, 2 over three calls, and the third returns true. It
    // keeps returning true until a different partner is counted. Mates and prey share the counter
    // and the remembered id, so meeting one resets the run of the other.
    const auto countRepetition = [this](const GajoCitizen& partner) {
        if (partner.id == previousPartnerID) {
            qtInteractionsWithThisPartner += 1;
            return qtInteractionsWithThisPartner > 1;
        }
        qtInteractionsWithThisPartner = 0;
        previousPartnerID = partner.id;
        return false;
    };

    set(AnimState::REPOUSO);

    // The same partner at most twice in a row; the third attempt turns into wandering.
    if (s == 7) {
        if (const GajoCitizen* mate = closestMate.get(); mate && countRepetition(*mate)) s = 3;
    }
    if (s == 10 || s == 11) {
        if (const GajoCitizen* prey = closestPrey.get(); prey && countRepetition(*prey)) s = 3;
    }

    if (!alive(o)) return;
    valueRet = 0.0f;
    // A number outside 0 to 11 becomes wandering, so the switch below has a case for whatever gets
    // through.
    if (s < 0 || s > 11) s = 3;

    GajoCitizen* mate = closestMate.get();
    GajoCitizen* prey = closestPrey.get();
    GajoWorker* producer = closestProdutor.get();
    // The producer wins only when strictly nearer; at equal distance the prey is chosen. Cases 2
    // and 11 share this test, so the target approached and the target attacked are picked by the
    // same rule.
    const bool producerFirst = Global::hasProdutores && producer != nullptr &&
                               distanceToClosestProdutor < distanceToClosestPrey;

    switch (s) {
        case 0:
            // Must precede the clearing of isInteracting and of the partner below, as it needs
            // both to end a link that has grown too long.
            seEstaEmInteracaoFinalizaPoruqeEstaLonge();
            setAndPlay(AnimState::REPOUSO);
            distanciaObjectivo = 100.0f;
            handler.isInteracting = false;
            handler.interactingPartner(nullptr);
            memory.isCooperativeInteractionC = false;
            memory.typeOfInteraction = Type::VOID;
            clearPartnerCounters();
            break;
        case 1:
            seEstaEmInteracaoFinalizaPoruqeEstaLonge();
            if (mate)
                actions->move(mate);
            else
                logError("Move MATE mas sem closestMate ",
                         "please increase the size of the population?");
            recordNoPartner();
            distanciaObjectivo = distanceToClosestMate;
            handler.isInteracting = false;
            clearPartnerCounters();
            break;
        case 2:
            seEstaEmInteracaoFinalizaPoruqeEstaLonge();
            if (producerFirst) {
                actions->makeMovement(positionOf(*producer));
                distanciaObjectivo = distanceToClosestProdutor;
            } else {
                if (prey) actions->move(prey);
                distanciaObjectivo = distanceToClosestPrey;
            }
            recordNoPartner();
            handler.isInteracting = false;
            clearPartnerCounters();
            break;
        case 3: {
            WalkerAI* walker = o->walker.get();
            if (walker) walker->target(walker->preferedPosition);
            handler.isInteracting = false;
            // Without a walker the target is the citizen's own place, so the distance is 0 and the
            // resting pose is played.
            const Vector3 target = walker ? walker->target() : positionOf(*o);
            if (Vector3::distance(positionOf(*o), target) <= 0.01f) {
                setAndPlay(AnimState::REPOUSO);
                distanciaObjectivo = 100.0f;
            }
            seEstaEmInteracaoFinalizaPoruqeEstaLonge();
            actions->wander();
            // Wandering has this small fixed cost, whatever wander() returned.
            valueRet = -0.01f;
            // Once more toward the target wander has just set; its settings are the ones
            // that remain.
            if (WalkerAI* w = o->walker.get()) actions->makeMovement(w->target());
            recordNoPartner();
            distanciaObjectivo = 100.0f;
            handler.isInteracting = false;
            clearPartnerCounters();
            break;
        }
        case 4:
            distanciaObjectivo = distanceToClosestMate;
            handler.isInteracting = false;
            if (!mate) {
                logError("~FOUND MATE mas sem closestMate ");
                seEstaEmInteracaoFinalizaPoruqeEstaLonge();
            }
            break;
        case 5:
        case 6:
            if (mate) {
                handler.interactingPartner(mate);
                // The trial form courts without carrying it out. Its result is not kept, so
                // valueRet is still 0 when the partner is recorded on the next line.
                actions->attemptMate(mate, false);
                recordPartner(*mate, Type::SOCIAL);
                setAndPlay(s == 5 ? AnimState::CONHECIDO : AnimState::DESCONHECIDO);
                distanciaObjectivo = 0.0f;
                handler.isInteracting = true;
            } else {
                logError(s == 5 ? "CONHECIDO mas sem closestMate "
                                : "DESCONHECIDO mas sem closestMate ");
                seEstaEmInteracaoFinalizaPoruqeEstaLonge();
            }
            break;
        case 7:
            if (mate) {
                // With evolution on, the encounter is recorded after the mating, with its
                // outcome: an accepted one is cooperative and keeps the partner's genome.
                const bool evolution = PopulationManager::global_evolution;
                // Recorded before the courtship, the entry carries a valueRet of 0; on the other
                // path it carries the courtship's 1 or 0.
                if (!evolution) recordPartner(*mate, Type::SOCIAL);
                valueRet = actions->attemptMate(mate, true);
                if (evolution) recordPartner(*mate, Type::SOCIAL);
                setAndPlay(AnimState::ATTEMPTMATE);
                distanciaObjectivo = 0.0f;
                handler.isInteracting = true;
            }
            break;
        case 8:
            distanciaObjectivo = Global::hasProdutores
                                     ? std::min(distanceToClosestProdutor, distanceToClosestPrey)
                                     : distanceToClosestPrey;
            handler.isInteracting = false;
            break;
        case 9:
        case 10:
            if (prey) {
                handler.interactingPartner(prey);
                // Prices the trade without exchanging goods. The gain it leaves in the memory
                // lasts until processBehavior zeroes it at the end of the tick.
                actions->negoceia(prey, false);
                // An unknown prey is priced but not recorded here, so state 10 alone does not make
                // it known.
                if (s == 9) recordPartner(*prey, Type::TRADE);
                setAndPlay(s == 9 ? AnimState::PREYCONHECIDA : AnimState::PREYDESCONHECIDA);
                distanciaObjectivo = 0.0f;
                handler.isInteracting = true;
            } else {
                logError(s == 9 ? "Conhecido Prey Prey mas sem closestPrey"
                                : "DesConhecido Prey mas sem closestPrey");
                seEstaEmInteracaoFinalizaPoruqeEstaLonge();
            }
            break;
        case 11:
            if (prey) {
                handler.interactingPartner(prey);
                // Happens before either attack, so the value recorded is 0, and it happens even
                // when a nearer producer is then eaten instead of this prey.
                recordPartner(*prey, Type::TRADE);
            } else {
                // Just a fallback: if a producer is attacked below, pose and distance are
                // overwritten.
                setAndPlay(AnimState::REPOUSO);
                distanciaObjectivo = 100.0f;
            }
            if (producerFirst) {
                set(AnimState::ATACAPRODUTOR);
                valueRet = actions->ataca(producer);
                play();
                distanciaObjectivo = 0.0f;
                handler.isInteracting = true;
            } else if (prey) {
                valueRet = actions->ataca(prey);
                setAndPlay(AnimState::ATACA);
                distanciaObjectivo = 0.0f;
                handler.isInteracting = true;
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Emotion and memory

void BehaviorAI::emotionalUpdate() {
    if (!alive(owner()) || !psy || !rewards) return;
    // Emotion mixes the new appraisal with the old mood and is held within 0 to 1. With _mot 0.8
    // and mood.x 0.4, x is 0.44 + 0.18 = 0.62.
    x = platform::Mathf::clamp(rewards->_mot * 0.55f + psy->mood.x * 0.45f, 0.0f, 1.0f);
    y = platform::Mathf::clamp(rewards->_urg * 0.55f + psy->mood.y * 0.45f, 0.0f, 1.0f);
    z = 0.0f;
    psy->emotion = Vector3(x, y, 0.0f);
    // Mood follows slowly, by a twentieth of the way per tick: 0.4 with an emotion of 0.62 becomes
    // 0.38 + 0.031 = 0.411. It must come after the emotion, which is built from the old mood. As
    // the emotion's z is 0, mood.z fades towards 0.
    psy->mood = psy->mood * 0.95f + psy->emotion * 0.05f;
    time += 1;
}

namespace {

// The snapshot label of a living citizen's state; none leaves the label as it was.
const char* actionLabel(std::int32_t action, const MemoryOfRelationships& memory) {
    const bool cooperative = memory.isCooperativeInteractionC;
    // A gain of exactly 1 is labelled as a loss.
    const bool won = memory.ganhoTradingOrSocializing > 1.0f;
    switch (action) {
        case 0:
            return "Still";
        case 1:
        case 2:
        case 12:
            return "Move";
        case 3:
            return "Wander";
        case 4:
            return "Attempt_Social_Start";
        case 5:
            return "Attempt_Social_Conhecido";
        case 6:
            return "Attempt_Social_Desconhecido";
        case 7:
            if (!cooperative) return "Attempt_Social_NCoop";
            return won ? "Attempt_Social_Coop_Win" : "Attempt_Social_Coop_Lose";
        case 8:
            return "Trade_Begin";
        case 9:
            return "Trade_Conhecido";
        case 10:
            return "Trade_Desconhecido";
        case 11:
            if (!cooperative) return "Trade_NCoop";
            return won ? "Trade_Coop_Win" : "Trade_Coop_Lose";
        default:
            return nullptr;
    }
}

}  // namespace

// Copies the current state into the snapshot part by part. A part that no longer exists is skipped
// and keeps its last recorded values, so after die() the snapshot still shows the final mood and
// interaction counts.
void BehaviorAI::registaMemoria() {
    GajoCitizen* o = owner();
    if (!o) return;
    const MemoryOfRelationships* memory = _interacaoHandler ? &_interacaoHandler->Memoria : nullptr;
    const Metabolism* m = o->metabolism.get();
    const DNA* dna = o->blueprint.get();

    snapshot.iEstado = o->iEstado;
    snapshot.position = positionOf(*o);
    if (psy) snapshot.mood = psy->mood;
    if (memory) snapshot.duracaoMediaInteracoes = memory->duracaoMediaInteracoes;
    if (!alive(o))
        snapshot.action = "Move";
    else if (const char* label = memory ? actionLabel(actionPerformed, *memory) : nullptr)
        snapshot.action = label;
    if (psy) {
        snapshot.emotion = psy->emotion;
        snapshot.personality = psy->personality;
    }
    if (m) {
        snapshot.energy = m->energy;
        snapshot.connectedness = m->connectedness;
        snapshot.chemicals = Vector3(m->chemicals[0], m->chemicals[1], m->chemicals[2]);
    }
    if (dna) snapshot.blueprint = dna->dna;
    if (memory) {
        snapshot.numeroInteracoes = memory->numeroInteracoes;
        snapshot.totalInteractionsN = memory->totalInteractionsN;
        snapshot.totalCooperativeInteractionsW = memory->totalCooperativeInteractionsW;
        snapshot.typeOfInteraction = memory->typeOfInteraction;
    }
    if (dna) snapshot.energyTolerance = static_cast<float>(dna->getEnergyTolerance());
    snapshot.actionPerformed = actionPerformed;
}

void BehaviorAI::cleanMemoria() {
    GajoCitizen* o = owner();
    if (!o) return;
    // Refreshes the snapshot first, because it would otherwise overwrite the neutral values set
    // below. The counts are cleared in the snapshot alone; the handler's memory keeps its own.
    registaMemoria();
    snapshot.action = "Move";
    snapshot.numeroInteracoes = 0;
    snapshot.totalCooperativeInteractionsW = 0;
    snapshot.totalInteractionsN = 0;
    snapshot.typeOfInteraction = Type::VOID;
    snapshot.actionPerformed = 1;
}

// Tells the parts to die and then releases them. The actions object is told last and is kept, so
// later code finds it present but the handler, mood, chain and rewards gone.
void BehaviorAI::die() {
    closestPrey.reset();
    closestMate.reset();
    closestProdutor.reset();
    _interacaoHandler.reset();
    if (psy) psy->die();
    psy.reset();
    if (myMarkov) myMarkov->die();
    myMarkov.reset();
    if (rewards) rewards->die();
    rewards.reset();
    if (Dispatcher* d = dispatcher.get()) {
        // The dispatcher is a component of the game object and is not destroyed here; it is cut
        // off from the citizen and switched off instead.
        d->_owner.reset();
        d->isDispatcherActive = false;
    }
    dispatcher.reset();
    if (actions) actions->die();
}

// ---------------------------------------------------------------------------------------
// Debug texts

std::string BehaviorAI::showSensors() const {
    std::string text;
    const auto add = [&text](std::string_view label, bool value) {
        text += label;
        text += truth(value);
    };
    add(" FOME-", bFome);
    add(" HEAT-", bHeat);
    add(" PERTO_PREY-", bPertoPrey);
    add(" PREY_EXISTS-", bPreyExists);
    add(" PERTO_MATE-", bPertoMate);
    add(" MATE_EXISTS-", bMateExists);
    add(" CONHECIDO-", bConhecido);
    add(" DESCONHECIDO-", bDesconhecido);
    add(" INTERACT-", bInteract);
    add(" NINTERACT-", bNInteract);
    add(" EMERGENCY-", bEmergency);
    return text;
}

// Works at any stage of life: a missing psyche is printed as zeros, while the partner list and the
// reward block are left out when their source is gone. The text is also kept in debugString.
std::string BehaviorAI::getDebugString() {
    const Vector3 none = Vector3::zero();
    std::string text = "\n";
    text += "Time Step " + number(currentTimeT) + "\n";
    text += "Personality: " + triple(psy ? psy->personality : none);
    text += kPersonalityRule;
    text += "\nMood: " + triple(psy ? psy->mood : none) + "\n";
    text += "Emotion: " + triple(psy ? psy->emotion : none) + "\n";
    text += kHistoricalRule;
    text += "Interactions w/:";
    if (_interacaoHandler) {
        for (const IndividualRelatioship& r : _interacaoHandler->Memoria.listOfInteractionPartners)
            text += "(" + number(r.id) + "," + number(r.qtInteractions) + "," +
                    number(r.qtCooperations) + ") ";
    }
    text += "\n";
    text += kLastRule;
    text += "Last action Performed: " + number(lastActionPerformed) + "\n";
    if (rewards) {
        text += "RTot: " + number(rewards->rTotal) + "\n";
        text += "Mot: " + number(rewards->_mot) + "\n";
        text += "Urg: " + number(rewards->_urg) + "\n";
        text += "Dom: " + number(rewards->_dom) + "\n";
    }
    text += "sucessoAccaoAnterior: " + number(sucessoAccaoAnterior);
    text += "Last actions: " + number(lastActionPerformed) + "\n";
    text += "Fome: " + std::string(truth(bFome)) + "; Heat: " + std::string(truth(bHeat)) +
            "; bPertoPrey: " + std::string(truth(bPertoPrey)) +
            "; bPertoMate: " + std::string(truth(bPertoMate)) + "\n";
    debugString = text;
    return text;
}

}  // namespace crowd
