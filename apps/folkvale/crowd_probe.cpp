#include "apps/folkvale/crowd_probe.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "crowd/behaviour/actions.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/behaviour/markov_gajo.hpp"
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

namespace folkvale {

namespace {

using crowd::GajoCitizen;
using State = GajoCitizen::GajoState;
using Doing = crowd::Actions::TypeOfActionBeingPerformed;
using Link = crowd::InteractionHandler::InteractionState;

bool alive(const GajoCitizen& c) { return c.iEstado == State::VIVO; }

bool inLink(const GajoCitizen& c) {
    const crowd::InteractionHandler* h = c.behavior ? c.behavior->Interacao() : nullptr;
    return h &&
           (h->interactionState == Link::WANTS_TO_GET_LINK || h->interactionState == Link::IN_LINK);
}

Activity activityOf(const GajoCitizen& c) {
    if (c.iEstado == State::ZOMBIE) return Activity::Zombie;
    switch (c.whatAmIDoing) {
        case Doing::MOVE:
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
        case Doing::NEPIA:
            break;
    }
    return Activity::Resting;
}

}  // namespace

CrowdProbe::CrowdProbe(platform::World& world) : world_(world) {}

void CrowdProbe::observeFrame() {
    const auto& registry = crowd::CitizenFactory::listaGajos;
    seen_.resize(registry.size());
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const GajoCitizen* c = registry[i].get();
        Seen& seen = seen_[i];
        const int now = c ? static_cast<int>(c->iEstado) : static_cast<int>(State::MORTO);
        if (seen.state == static_cast<int>(State::ZOMBIE) && now == static_cast<int>(State::VIVO))
            ++rebirths_;
        seen.state = now;
        // Every tick of a living citizen ends with its emotional update and its snapshot,
        // so the update count tells the ticks since the last frame.
        if (const crowd::BehaviorAI* b = c ? c->behavior.get() : nullptr;
            b && b->time > seen.ticks) {
            const std::size_t label = actionLabelIndex(b->snapshot.action);
            if (label < actions_.size()) actions_[label] += b->time - seen.ticks;
            seen.ticks = b->time;
        }
    }
}

PopulationSample CrowdProbe::sample(double gameTime) {
    PopulationSample s;
    s.gameTime = gameTime;
    s.rebirths = rebirths_;
    s.actions = actions_;
    actions_.fill(0);
    double energy = 0.0, connectedness = 0.0;
    double lowest = std::numeric_limits<double>::max();
    std::set<std::pair<int, int>> links;
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        const GajoCitizen* c = slot.get();
        if (!c) continue;
        if (c->iEstado == State::ZOMBIE) ++s.zombies;
        if (const crowd::BehaviorAI* b = c->behavior.get(); b && b->myMarkov) {
            const auto state = static_cast<std::size_t>(b->myMarkov->currentState);
            if (state < s.chainStates.size()) ++s.chainStates[state];
        }
        if (!alive(*c)) continue;
        ++s.citizensAlive;
        if (const crowd::Metabolism* m = c->metabolism.get()) {
            energy += m->energy;
            connectedness += m->connectedness;
            lowest = std::min(lowest, double(m->energy));
        }
        if (const crowd::BehaviorAI* b = c->behavior.get()) {
            if (b->bFome) ++s.hungry;
            if (b->bHeat) ++s.inHeat;
        }
        // Both sides of a link are in it; the pair counts once.
        if (inLink(*c)) {
            const GajoCitizen* partner = c->behavior->Interacao()->interactingPartner();
            const int other = partner ? partner->id : -1;
            links.insert({std::min(c->id, other < 0 ? c->id : other), std::max(c->id, other)});
        }
    }
    s.linksInProgress = static_cast<int>(links.size());
    if (s.citizensAlive > 0) {
        s.energyMean = energy / s.citizensAlive;
        s.connectednessMean = connectedness / s.citizensAlive;
        s.energyMin = lowest;
    }
    // The statistics log's own computation, and its line in the debug log.
    const crowd::Log::Indices indices = writeIndices(world_);
    s.shannon = indices.shannon;
    s.evenness = indices.evenness;
    for (const auto& slot : crowd::CitizenFactory::listaProdutores)
        if (const crowd::GajoWorker* w = slot.get())
            for (float stock : w->chemicals()) s.workerStock += std::max(stock, 0.0f);
    return s;
}

TownView CrowdProbe::view() const {
    TownView v;
    for (const auto& anchor : crowd::CitizenFactory::anchors_Production)
        if (const platform::GameObject* o = anchor.get())
            v.anchors.push_back({o->name(), o->transform().position()});
    for (const auto& slot : crowd::CitizenFactory::listaProdutores)
        if (const crowd::GajoWorker* w = slot.get())
            v.workers.push_back({w->gameObject().name(), w->transform().position()});
    for (const auto& slot : crowd::CitizenFactory::listaGajos)
        if (const GajoCitizen* c = slot.get())
            v.people.push_back({c->transform().position(), activityOf(*c)});
    for (const crowd::GajoFollower* f : world_.findObjectsOfType<crowd::GajoFollower>())
        v.people.push_back({f->transform().position(), Activity::Following});
    return v;
}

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
    return indices;
}

int CrowdProbe::citizensCreated() const {
    return static_cast<int>(crowd::CitizenFactory::listaGajos.size());
}

}  // namespace folkvale
