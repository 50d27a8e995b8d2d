/*
 * Prepares neighbour scans on worker threads before the routines run, then judges for each tick
 * whether its scan may still be used. beforeRoutines lists the due citizens, records where every
 * person stood, has the scans made and starts the World's change log. During the routines, holds
 * compares a scan's inputs with the citizen's present ones, catchUp turns logged changes and new
 * persons into marks, and touches tests those marks against the places the scan read. Marks, read
 * positions and the lost flag are shared by all ticks of a pass and last until stop.
 */
#include "crowd/behaviour/sensing_prepass.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/person_grid.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/same_bits.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/threads/threads.hpp"

namespace crowd {

namespace {

// Citizens per range handed to a worker: each scans a few cells of persons.
constexpr int kGrain = 32;
// A person made while the routines run comes after everyone in the scene's order.
constexpr std::array<std::size_t, 2> kNewcomer{std::numeric_limits<std::size_t>::max(),
                                               std::numeric_limits<std::size_t>::max()};

// A wrong guess here costs only time: a scan that no tick asks for goes unused, and a citizen
// passed over lacks this pass's number, so holds refuses it and it scans for itself.
bool dueToTick(const GajoCitizen& c) {
    if (c.iEstado != GajoCitizen::GajoState::VIVO || !c.behavior) return false;
    const Dispatcher* d = c.behavior->dispatcher.get();
    const InteractionHandler* h = c.behavior->Interacao();
    return d && h && d->awaitingTurn &&
           h->interactionState == InteractionHandler::InteractionState::NEPIA;
}

}  // namespace

void SensingPrepass::beforeRoutines(float) {
    // Leaves active_ false, so after any of the early returns below holds refuses every citizen.
    stop();
    // On one thread the ticks scan for themselves: scanning here first would only add the
    // check.
    if (platform::Threads::count() == 1) return;
    const auto& registry = CitizenFactory::listaGajos;
    for (const auto& entry : registry) {
        GajoCitizen* c = entry.get();
        // The registry is class-wide, while the grid and the change log used here belong to one
        // world.
        if (c && &c->world() == &world() && dueToTick(*c)) due_.push_back(c->behavior.get());
    }
    if (due_.empty()) return;
    PersonGrid& grid = world().service<PersonGrid>();
    grid.refresh();
    // A loose person's position is read live and follows moves the log does not name.
    if (grid.hasLoose()) {
        due_.clear();
        return;
    }
    // Slots of persons the grid does not list keep a null gajo, which mark treats as not seen.
    seen_.assign(Gajo::everyPerson().size(), Seen{});
    for (const PersonGrid::Person* p : grid.inSceneOrder())
        seen_[p->gajo->personSlot()] = {p->gajo, p->position, {p->objectOrder, p->componentOrder}};
    personsSeen_ = Gajo::everyPerson().size();
    // Reading starts at the present end of the list, so catchUp marks only persons added after the
    // scans.
    personsRead_ = personsSeen_;
    personsVersion_ = Gajo::personsVersion();
    registrySize_ = registry.size();
    // A buffer filled in an earlier pass carries an older number and can no longer match.
    ++pass_;
    const int peopleLayer = platform::Layers::nameToLayer(Gajo::kLayer);
    platform::Threads::forRanges(
        static_cast<int>(due_.size()),
        [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i)
                due_[static_cast<std::size_t>(i)]->prepareScan(grid, peopleLayer, pass_);
        },
        kGrain);
    prepared_ = due_.size();
    preparedInAll_ += prepared_;
    // Logging starts only once the scans are made, so the log holds just the changes they could
    // not have seen.
    world().keepChangeLog(true);
    active_ = true;
}

void SensingPrepass::afterUpdate(float) { stop(); }

// Zeroes the counts of the pass, so prepared() and taken() must be read before afterUpdate; the
// totals go on growing. seen_ may stay, since it is read only while active_ is set and is refilled
// before that.
void SensingPrepass::stop() {
    prepared_ = 0;
    if (active_) world().keepChangeLog(false);
    active_ = false;
    due_.clear();
    marks_.clear();
    logRead_ = 0;
    lost_ = false;
    taken_ = 0;
}

// The cheap comparisons come first, and the log is read only for a scan that passes them. Each
// true answer is counted as a scan taken, so ask once per tick.
bool SensingPrepass::holds(const BehaviorAI& ai, const platform::Vector3& here) {
    if (!active_ || ai.preparedPass != pass_) return false;
    const NeighbourScan& scan = ai.preparedScan;
    const GajoCitizen* o = ai.owner();
    if (!scan.consistent || !o || !platform::sameBits(scan.here, here) ||
        !platform::sameBits(scan.hitDistance, o->hitDistance) ||
        !platform::sameBits(scan.proxemia, o->proxemia))
        return false;
    catchUp();
    // Once set, lost_ stays set until stop, so every later tick of the pass scans for itself.
    if (lost_ || touches(scan)) return false;
    ++taken_;
    ++takenInAll_;
    return true;
}

void SensingPrepass::catchUp() {
    platform::World& w = world();
    if (w.changeLogLost()) lost_ = true;
    const auto& log = w.changeLog();
    // logRead_ carries over between calls, so each entry is marked once however many ticks ask.
    for (; logRead_ < log.size() && !lost_; ++logRead_) {
        const platform::World::Change& change = log[logRead_];
        const bool linkOnly = change.what == LinkFlag::kLinkChanged;
        for (const auto& component : change.object->components())
            if (const auto* g = dynamic_cast<const Gajo*>(component.get())) mark(*g, linkOnly);
    }
    // Persons made since: only ever added at the end; one that went loses the log.
    const auto& everyone = Gajo::everyPerson();
    // The version must have moved exactly as far as the list grew. From 100 persons at version 40,
    // 102 at version 42 passes (2 and 2), but 100 at version 42 does not (2 and 0). Testing the
    // size first keeps the unsigned subtraction from wrapping.
    if (everyone.size() < personsSeen_ ||
        Gajo::personsVersion() - personsVersion_ != everyone.size() - personsSeen_ ||
        CitizenFactory::listaGajos.size() < registrySize_)
        lost_ = true;
    for (; personsRead_ < everyone.size() && !lost_; ++personsRead_)
        mark(*everyone[personsRead_], false);
}

// Leaves a mark where the person stood at scan time and another where it stands now, because
// leaving a scanned area changes the answer as much as entering it.
void SensingPrepass::mark(const Gajo& g, bool linkOnly) {
    if (!g.attached() || &g.world() != &world()) return;
    if (g.transform().parent()) {
        lost_ = true;
        return;
    }
    std::array<std::size_t, 2> order = kNewcomer;
    const std::size_t slot = g.personSlot();
    // The pointer is compared too, as the slot alone does not prove that this is the person
    // recorded there.
    if (slot < seen_.size() && seen_[slot].gajo == &g) {
        const Seen& s = seen_[slot];
        order = s.order;
        marks_.push_back({s.position.x, s.position.z, order, linkOnly});
    }
    const platform::Vector3 now = g.transform().position();
    marks_.push_back({now.x, now.z, order, linkOnly});
}

bool SensingPrepass::touches(const NeighbourScan& scan) const {
    const auto near = [](const Mark& m, const platform::Vector3& centre, float radius) {
        // Distances are measured in single precision: a margin keeps the test on the safe side.
        const double margin = 0.01 + 1e-6 * (std::fabs(centre.x) + std::fabs(centre.z));
        // For radius 10 round x 100, z 50 the margin is 0.01 + 0.00015, so r is 10.01015. Height
        // plays no part.
        const double r = static_cast<double>(radius) + margin;
        const double dx = m.x - centre.x;
        const double dz = m.z - centre.z;
        return !(dx * dx + dz * dz > r * r);  // a mark nowhere finite touches everything
    };
    // Whether someone is free to link is read only of those that may be the nearest partners.
    const float partners = std::max(scan.preyDistance, scan.mateDistance);
    for (const Mark& m : marks_) {
        // With prey at 3 and a mate at 8, a link change 12 away is passed over. If either is
        // missing, its distance stays 999999 and practically every link change counts.
        if (m.linkOnly) {
            if (near(m, scan.here, partners)) return true;
            continue;
        }
        if (near(m, scan.here, scan.reach)) return true;
        for (int k = 0; k < scan.crowdCentreCount; ++k)
            if (near(m, scan.crowdCentres[static_cast<std::size_t>(k)], scan.crowdRadius))
                return true;
        // Orders compare object first, then component: with a tail from {5, 0}, {4, 9} is outside
        // it and {5, 0} inside. A newcomer's order is the largest possible, so it touches every
        // scan that read the tail.
        if (scan.readTail && !(m.order < scan.tailFrom)) return true;
    }
    return false;
}

}  // namespace crowd
