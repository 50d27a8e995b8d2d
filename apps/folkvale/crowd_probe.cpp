#include "apps/folkvale/crowd_probe.hpp"

#include <algorithm>
#include <limits>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace folkvale {

namespace {

using crowd::GajoCitizen;
using State = GajoCitizen::GajoState;

bool alive(const GajoCitizen& c) { return c.iEstado == State::VIVO; }

}  // namespace

CrowdProbe::CrowdProbe(platform::World& world) : world_(world) {}

void CrowdProbe::observeFrame() {
    const auto& registry = crowd::CitizenFactory::listaGajos;
    lastStates_.resize(registry.size(), static_cast<int>(State::INITIALIZE));
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const GajoCitizen* c = registry[i].get();
        const int now = c ? static_cast<int>(c->iEstado) : static_cast<int>(State::MORTO);
        if (lastStates_[i] == static_cast<int>(State::ZOMBIE) &&
            now == static_cast<int>(State::VIVO))
            ++rebirths_;
        lastStates_[i] = now;
    }
}

PopulationSample CrowdProbe::sample(double gameTime) {
    PopulationSample s;
    s.gameTime = gameTime;
    s.rebirths = rebirths_;
    double energy = 0.0, connectedness = 0.0;
    double lowest = std::numeric_limits<double>::max();
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        const GajoCitizen* c = slot.get();
        if (!c) continue;
        if (c->iEstado == State::ZOMBIE) ++s.zombies;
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
            if (const auto* h = b->Interacao(); h && h->isInteracting) ++s.linksInProgress;
        }
    }
    if (s.citizensAlive > 0) {
        s.energyMean = energy / s.citizensAlive;
        s.connectednessMean = connectedness / s.citizensAlive;
        s.energyMin = lowest;
    }
    return s;
}

TownView CrowdProbe::view() const {
    TownView v;
    for (const auto& anchor : crowd::CitizenFactory::anchors_Production)
        if (const platform::GameObject* o = anchor.get())
            v.anchors.push_back({o->name(), o->transform().position()});
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        const GajoCitizen* c = slot.get();
        if (!c) continue;
        TownView::Person p;
        p.position = c->transform().position();
        if (c->iEstado == State::ZOMBIE)
            p.activity = Activity::Zombie;
        else if (c->behavior && c->behavior->Interacao() && c->behavior->Interacao()->isInteracting)
            p.activity = Activity::Trading;
        else
            p.activity = Activity::Walking;
        v.people.push_back(p);
    }
    return v;
}

int CrowdProbe::citizensCreated() const {
    return static_cast<int>(crowd::CitizenFactory::listaGajos.size());
}

}  // namespace folkvale
