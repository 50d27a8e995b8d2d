/*
 * Reads the crowd's registries and turns them into counts, samples, map views and agent records.
 * Two paths feed a sample: observeFrame adds up behaviour ticks and extremes frame by frame, while
 * the event subscription fills the tally; sample then takes both and starts a new interval. The
 * const readers walk the registries afresh and leave those running counts alone, so they can be
 * called between samples. The registries are static members of the factory, shared by the whole
 * program, and their slots can be empty, so each walk tests the pointer first.
 */
#include "apps/folkvale/crowd_probe.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "apps/folkvale/snapshot_text.hpp"
#include "crowd/behaviour/actions.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/behaviour/markov_gajo.hpp"
#include "crowd/behaviour/psychology.hpp"
#include "crowd/locomotion/gajo_follower.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/log.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_source.hpp"

namespace folkvale {

namespace {

using crowd::GajoCitizen;
using State = GajoCitizen::GajoState;
using Doing = crowd::Actions::TypeOfActionBeingPerformed;
using Link = crowd::InteractionHandler::InteractionState;
using platform::Vector3;

// Zombies are not alive here: they are counted on their own and stay out of the living citizens'
// means.
bool alive(const GajoCitizen& c) { return c.iEstado == State::VIVO; }

// Wanting a link counts as being in one. A citizen without a behaviour or an interaction handler
// is in none.
bool inLink(const GajoCitizen& c) {
    const crowd::InteractionHandler* h = c.behavior ? c.behavior->Interacao() : nullptr;
    return h &&
           (h->interactionState == Link::WANTS_TO_GET_LINK || h->interactionState == Link::IN_LINK);
}

// Both sides of a link are in it; the pair counts once.
void addLink(const GajoCitizen& c, std::set<std::pair<int, int>>& links) {
    if (!inLink(c)) return;
    const GajoCitizen* partner = c.behavior->Interacao()->interactingPartner();
    const int other = partner ? partner->id : -1;
    // The smaller id goes first, so citizens 7 and 3 both insert {3, 7} and the set keeps one
    // pair. Without a partner, citizen 7 inserts {7, 7}, which counts as a link of its own.
    links.insert({std::min(c.id, other < 0 ? c.id : other), std::max(c.id, other)});
}

// The life state is tested before the action, so a zombie shows as one whatever it was last doing.
Activity activityOf(const GajoCitizen& c) {
    if (c.iEstado == State::ZOMBIE) return Activity::Zombie;
    switch (c.whatAmIDoing) {
        case Doing::MOVE:
            // Wandering walks to its next goal point, and the walk is what the citizen
            // tracks last: the tick's action tells the two apart.
            if (c.behavior && c.behavior->snapshot.action == "Wander") return Activity::Wandering;
            return Activity::Walking;
        case Doing::WANDER:
            return Activity::Wandering;
        case Doing::ATACA:
        case Doing::ATACA_COOPERA:
        case Doing::ATACA_COOPERA_WIN:
        case Doing::ATACA_COOPERA_LOSE:
        case Doing::ATACA_NAOCOOPERA:
            return Activity::Trading;
        case Doing::ATTEMPT_MATE:
        case Doing::ATTEMPT_MATE_COOPERA:
        case Doing::ATTEMPT_MATE_NAOCOOPERA:
        case Doing::REPRODUZ:
            return Activity::Courting;
        case Doing::COME_GAJO:
        case Doing::COME_PRODUTOR:
            return Activity::Eating;
        // The switch has no default, so a compiler can warn about an enumerator left out; a value
        // matching no case ends as Resting too.
        case Doing::NEPIA:
            break;
    }
    return Activity::Resting;
}

// Gives the tally its starting number, since zombies that exist before the subscription raise no
// event it could count.
int zombiesNow() {
    int n = 0;
    for (const auto& slot : crowd::CitizenFactory::listaGajos)
        if (const GajoCitizen* c = slot.get(); c && c->iEstado == State::ZOMBIE) ++n;
    return n;
}

// The first count sets both ends, as an empty optional has nothing to compare with: 40, then 38,
// then 45 leaves 38 and 45.
void widen(PopulationProbe::Extremes& e, int alive, int zombies) {
    e.aliveLowest = e.aliveLowest ? std::min(*e.aliveLowest, alive) : alive;
    e.aliveHighest = e.aliveHighest ? std::max(*e.aliveHighest, alive) : alive;
    e.zombiesHighest = std::max(e.zombiesHighest, zombies);
}

// The value is worked out before the call, even when it is then dropped.
std::optional<double> valueIf(bool any, double value) {
    return any ? std::optional<double>(value) : std::nullopt;
}

// The scene's named places: tagged objects that are no person, no ground and no obstacle's
// part of the walkable mesh (plaza, market, park, mill... and the anchors set in the scene).
std::vector<const platform::GameObject*> namedPlaces(platform::World& world) {
    std::vector<const platform::GameObject*> places;
    for (const platform::GameObject* o : world.allObjects()) {
        if (o->tag().empty() || o->tag() == "Untagged") continue;
        if (o->getComponent<crowd::Gajo>() || o->getComponent<crowd::GajoFollower>()) continue;
        // Only walkable sources are dropped; a tagged obstacle stays in the list and can be the
        // nearest place.
        if (const auto* source = o->getComponent<platform::NavMeshSource>();
            source && source->kind() == platform::NavMeshSource::Kind::Walkable)
            continue;
        places.push_back(o);
    }
    return places;
}

// The nearest place on the ground plane, itself left out; the first of equals.
std::string nearestPlace(const std::vector<const platform::GameObject*>& places,
                         const platform::GameObject& of) {
    const Vector3 at = of.transform().position();
    const platform::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const platform::GameObject* p : places) {
        // An anchor with a tag is in the list itself and would win at distance 0.
        if (p == &of) continue;
        const Vector3 d = p->transform().position() - at;
        // Height is ignored and the square root left out, as only the order matters: an offset of
        // (3, 10, 4) gives 25.
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best ? best->name() : std::string();
}

}  // namespace

// The tally is declared before the subscription, so it exists before the first event can arrive
// and outlives the subscription on destruction. The handler holds this, so the probe must stay at
// one address, and copying is deleted.
CrowdProbe::CrowdProbe(platform::World& world)
    : world_(world),
      tally_(zombiesNow()),
      events_([this](const crowd::CrowdEvent& e) { tally_.count(e); }) {}

void CrowdProbe::observeFrame() {
    const auto& registry = crowd::CitizenFactory::listaGajos;
    // New slots start at 0 ticks seen. The counts go by index, so they hold only as long as a
    // citizen keeps its slot.
    ticksSeen_.resize(registry.size());
    int alive = 0, zombies = 0;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const GajoCitizen* c = registry[i].get();
        if (!c) continue;
        if (c->iEstado == State::VIVO) ++alive;
        if (c->iEstado == State::ZOMBIE) ++zombies;
        // Every tick of a living citizen ends with its emotional update and its snapshot,
        // so the update count tells the ticks since the last frame.
        if (const crowd::BehaviorAI* b = c->behavior.get(); b && b->time > ticksSeen_[i]) {
            const std::size_t label = actionLabelIndex(b->snapshot.action);
            // All ticks since the last frame go to the latest action: with time 12 and 10 seen, it
            // gets 2. An action without a label adds nothing, yet its ticks are still marked as
            // seen.
            if (label < actions_.size()) actions_[label] += b->time - ticksSeen_[i];
            ticksSeen_[i] = b->time;
        }
    }
    // The starting population appears one citizen at a time; until it is all there the
    // lowest count says only how far the spawning has got.
    const bool complete =
        crowd::CitizenFactory::qtGajosSinceBeginning >= crowd::CitizenFactory::quantity_Production;
    widen(complete ? extremes_ : filling_, alive, zombies);
    // Before the factory has begun nothing is due; from then on the count tells.
    complete_ = complete_ || (complete && world_.findObjectOfType<crowd::CitizenFactory>() != nullptr);
    // A zombie peak reached during spawning counts for the whole run, unlike the lowest living
    // count, so it is carried over here.
    extremes_.zombiesHighest = std::max(extremes_.zombiesHighest, zombies);
}

// Until a frame with the full population has been seen, the figures from the filling phase stand
// in.
PopulationProbe::Extremes CrowdProbe::extremes() const {
    if (extremes_.aliveLowest) return extremes_;
    Extremes e = filling_;
    e.zombiesHighest = std::max(e.zombiesHighest, extremes_.zombiesHighest);
    return e;
}

std::optional<PopulationProbe::LiveFigures> CrowdProbe::live() const {
    LiveFigures f;
    std::set<std::pair<int, int>> links;
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        const GajoCitizen* c = slot.get();
        if (!c) continue;
        if (c->iEstado == State::ZOMBIE) ++f.zombies;
        if (!alive(*c)) continue;
        ++f.citizensAlive;
        addLink(*c, links);
    }
    f.linksInProgress = static_cast<int>(links.size());
    // The statistics log's computation, without its line: the debug log keeps the samples'.
    if (f.citizensAlive > 0) f.shannon = crowd::Log::computeIndices().shannon;
    return f;
}

// Each call ends an interval, so a second call straight after finds the action counts at zero.
// Call observeFrame first, or the latest ticks fall into the next sample.
PopulationSample CrowdProbe::sample(double gameTime) {
    PopulationSample s;
    s.gameTime = gameTime;
    s.interval = tally_.take();
    s.rebirths = tally_.rebirthsSoFar();
    s.actions = actions_;
    actions_.fill(0);
    double energy = 0.0, connectedness = 0.0;
    double lowest = std::numeric_limits<double>::max();
    int withMetabolism = 0;
    std::set<std::pair<int, int>> links;
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        const GajoCitizen* c = slot.get();
        if (!c) continue;
        if (c->iEstado == State::ZOMBIE) ++s.zombies;
        if (const crowd::BehaviorAI* b = c->behavior.get(); b && b->myMarkov) {
            // A negative state turns into a huge unsigned number, so the single bound check below
            // rejects it as well. This comes before the living test, so chain states are counted
            // for the others in the registry too.
            const auto state = static_cast<std::size_t>(b->myMarkov->currentState);
            if (state < s.chainStates.size()) ++s.chainStates[state];
        }
        if (!alive(*c)) continue;
        ++s.citizensAlive;
        if (const crowd::Metabolism* m = c->metabolism.get()) {
            ++withMetabolism;
            energy += m->energy;
            connectedness += m->connectedness;
            lowest = std::min(lowest, double(m->energy));
        }
        if (const crowd::BehaviorAI* b = c->behavior.get()) {
            if (b->bFome) ++s.hungry;
            if (b->bHeat) ++s.inHeat;
        }
        addLink(*c, links);
    }
    s.linksInProgress = static_cast<int>(links.size());
    const bool measured = withMetabolism > 0;
    // Divided by the citizens that have a metabolism, not by all the living: energies 10 and 30
    // beside a third citizen without one give 20. With none measured, the quotient is dropped and
    // the cell stays empty.
    s.energyMean = valueIf(measured, energy / withMetabolism);
    s.connectednessMean = valueIf(measured, connectedness / withMetabolism);
    s.energyMin = valueIf(measured, lowest);
    // The statistics log's own computation, and its line in the debug log; over nobody
    // there is nothing to measure (its line would read NaN).
    if (s.citizensAlive > 0) {
        const crowd::Log::Indices indices = writeIndices(world_);
        s.shannon = indices.shannon;
        s.evenness = indices.evenness;
    }
    // A negative stock counts as nothing rather than lowering the total: 2.5, -1 and 4 add 6.5.
    for (const auto& slot : crowd::CitizenFactory::listaProdutores)
        if (const crowd::GajoWorker* w = slot.get())
            for (float stock : w->chemicals()) s.workerStock += std::max(stock, 0.0f);
    return s;
}

Activity CrowdProbe::activity(const GajoCitizen& citizen) { return activityOf(citizen); }

TownView CrowdProbe::view() const {
    TownView v;
    const std::vector<const platform::GameObject*> places = namedPlaces(world_);
    for (const auto& anchor : crowd::CitizenFactory::anchors_Production)
        if (const platform::GameObject* o = anchor.get())
            v.anchors.push_back({o->name(), o->transform().position(), nearestPlace(places, *o)});
    for (const platform::NavMeshSource* source : world_.findObjectsOfType<platform::NavMeshSource>())
        if (source->kind() == platform::NavMeshSource::Kind::Obstacle)
            v.obstacles.push_back(
                {source->gameObject().name(), source->gameObject().tag(), source->box()});
    // Workers get no nearest place; that value is worked out for anchors only.
    for (const auto& slot : crowd::CitizenFactory::listaProdutores)
        if (const crowd::GajoWorker* w = slot.get())
            v.workers.push_back({w->gameObject().name(), w->transform().position(), {}});
    v.people = people();
    return v;
}

// Citizens come first, in registry order and whatever their life state, then the followers, which
// are found through the world and have one fixed activity.
std::vector<TownView::Person> CrowdProbe::people() const {
    std::vector<TownView::Person> out;
    out.reserve(crowd::CitizenFactory::listaGajos.size());
    for (const auto& slot : crowd::CitizenFactory::listaGajos)
        if (const GajoCitizen* c = slot.get()) out.push_back({c->transform().position(), activityOf(*c)});
    for (const crowd::GajoFollower* f : world_.findObjectsOfType<crowd::GajoFollower>())
        out.push_back({f->transform().position(), Activity::Following});
    return out;
}

// With a log in the scene, that log computes the indices and writes the line; otherwise both
// happen here, stamped with the world's time. Each call therefore adds to the debug log, which is
// why live computes its index directly.
crowd::Log::Indices CrowdProbe::writeIndices(platform::World& world, std::string* line) {
    crowd::Log::Indices indices;
    if (crowd::Log* log = world.findObjectOfType<crowd::Log>()) {
        indices = log->calculaIndices();
    } else {
        indices = crowd::Log::computeIndices();
        platform::Debug::log(
            crowd::Log::indicesLine(static_cast<float>(world.time().time), indices));
    }
    // The line just written: the log's last.
    if (line && !platform::Debug::captured().empty())
        *line = platform::Debug::captured().back().text;
    // When nothing has been captured, the caller's string keeps its old content.
    return indices;
}

// Gives one record per filled slot, living or not; lifeState tells them apart. Fields whose
// component is absent keep the record's defaults.
std::vector<AgentRecord> CrowdProbe::agents() const {
    std::vector<AgentRecord> out;
    out.reserve(crowd::CitizenFactory::listaGajos.size());
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        const GajoCitizen* c = slot.get();
        if (!c) continue;
        AgentRecord a;
        a.id = c->id;
        a.position = c->transform().position();
        a.lifeState = SnapshotText::stateName(c->iEstado);
        if (const crowd::BehaviorAI* b = c->behavior.get()) {
            if (b->myMarkov) a.chainState = b->myMarkov->currentState;
            a.lastAction = std::string(actionName(b->snapshot.action));
            if (b->psy) a.mood = b->psy->mood;
        }
        if (const crowd::Metabolism* m = c->metabolism.get()) {
            a.energy = m->energy;
            a.connectedness = m->connectedness;
        }
        if (c->blueprint && c->blueprint->dna) a.genome = SnapshotText::genomeBits(*c->blueprint->dna);
        out.push_back(std::move(a));
    }
    return out;
}

// Counts slots, including empty ones, so it can exceed the number of records from agents.
int CrowdProbe::citizensCreated() const {
    return static_cast<int>(crowd::CitizenFactory::listaGajos.size());
}

}  // namespace folkvale
