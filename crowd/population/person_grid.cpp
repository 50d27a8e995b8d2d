/*
 * Keeps the index of who stands where up to date and supplies the distance bounds that let a
 * search skip far cells. refresh compares the root moves, the persons version and the registry
 * size with those of the last build; when one differs it tries addNewcomers, which extends the
 * present cells, and falls back on rebuild, which bins everybody afresh. Both record what they saw
 * in seen_, seenRegistry_ and watched_, and the next addNewcomers checks against that record.
 * loose_ and sceneOrder_ point into storage that rebuild replaces, so no Person pointer may be
 * kept across a refresh.
 */
#include "crowd/population/person_grid.hpp"

#include <algorithm>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace crowd {

namespace {

// Cells along one side at most; a population spread wider gets wider cells.
constexpr double kMostCells = 1024.0;
// Persons farther out than this (or nowhere finite) are loose.
constexpr double kFarthest = 1.0e12;

}  // namespace

PersonGrid::PersonGrid(platform::World& world) : WorldService(world) {}

void PersonGrid::refresh() {
    const std::uint64_t moves = world().rootMoves();
    const std::uint64_t persons = Gajo::personsVersion();
    const std::size_t registered = CitizenFactory::listaGajos.size();
    // All three must match: a citizen can join the registry, changing its size, without a new
    // person being made.
    if (built_ && moves == builtMoves_ && persons == builtPersons_ &&
        registered == builtRegistrySize_)
        return;
    // The built stamps are stored after this line because addNewcomers still needs the old
    // builtMoves_ and builtPersons_ to tell what changed.
    if (!built_ || !addNewcomers()) rebuild();
    built_ = true;
    builtMoves_ = moves;
    builtPersons_ = persons;
    builtRegistrySize_ = registered;
}

bool PersonGrid::inThisWorld(const Gajo& g) const {
    return g.attached() && &g.gameObject().world() == &world();
}

// The person must be in this world. registryIndex and loose keep their defaults (-1 and false) for
// the caller to fill in.
PersonGrid::Person PersonGrid::describe(Gajo& g) const {
    Person p;
    p.gajo = &g;
    p.asCitizen = dynamic_cast<GajoCitizen*>(&g);
    const platform::GameObject& object = g.gameObject();
    p.objectOrder = object.sceneOrder();
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &g) p.componentOrder = i;
    p.position = g.transform().position();
    return p;
}

// Makes all its checks before it changes the grid, so a refusal leaves no half-added person
// behind. Origin, bounds and cell size stay as they are, which is why an arrival outside them is
// refused.
bool PersonGrid::addNewcomers() {
    const std::vector<Gajo*>& everyone = Gajo::everyPerson();
    const auto& registry = CitizenFactory::listaGajos;
    // Persons are only ever added at the end of both registries; one that went, or moved,
    // or changed its object's place in the scene, needs a rebuild.
    if (everyone.size() < seen_.size() || registry.size() < seenRegistry_.size() ||
        Gajo::personsVersion() - builtPersons_ != everyone.size() - seen_.size() ||
        cellsX_ == 0 || cellsZ_ == 0)
        return false;
    // Without a RegistryOnlyGrows alive, all remembered entries are compared again; with one, the
    // comparison starts past those a former call has checked.
    const std::size_t unchecked = registryOnlyGrows_ > 0 ? registryChecked_ : 0;
    for (std::size_t i = unchecked; i < seenRegistry_.size(); ++i)
        if (registry[i].get() != seenRegistry_[i]) return false;
    // Must follow the size test above, as it indexes everyPerson() by remembered slot.
    if (seenMayHaveChanged()) return false;
    // The newcomers must fall in cells of the present grid, as a rebuild would put them.
    std::vector<Person> arrivals;
    for (std::size_t slot = seen_.size(); slot < everyone.size(); ++slot) {
        Gajo* g = everyone[slot];
        if (!inThisWorld(*g)) {
            // An empty Person holds the place of someone outside this world, so that arrivals
            // stays in step with the person slots.
            arrivals.push_back(Person{});
            continue;
        }
        Person p = describe(*g);
        if (g->transform().parent() || !p.position.isFinite() || p.position.x < originX_ ||
            p.position.x > maxX_ || p.position.z < originZ_ || p.position.z > maxZ_)
            return false;
        arrivals.push_back(p);
    }
    for (std::size_t i = seenRegistry_.size(); i < registry.size(); ++i) {
        GajoCitizen* c = registry[i].get();
        const std::size_t slot = c ? c->personSlot() : 0;
        // A citizen made before the build that only now joins the registry: rebuild.
        if (!c || slot < seen_.size() || slot >= everyone.size() || everyone[slot] != c)
            return false;
        arrivals[slot - seen_.size()].registryIndex = static_cast<int>(i);
    }
    if (cellNewcomers_.empty())
        cellNewcomers_.resize(static_cast<std::size_t>(cellsX_ * cellsZ_));
    // Taken before the loop, as seen_ grows in each pass and could not serve as a fixed offset
    // into everyone.
    const std::size_t firstNew = seen_.size();
    for (std::size_t k = 0; k < arrivals.size(); ++k) {
        Gajo* g = everyone[firstNew + k];
        const Person& a = arrivals[k];
        if (!a.gajo) {
            watched_.push_back(seen_.size());
            seen_.push_back({g, {}, false, false});
            continue;
        }
        seenObjectsEnd_ = std::max(seenObjectsEnd_, a.objectOrder + 1);
        // A deque does not move its elements on push_back, so the pointers given to cellNewcomers_
        // and sceneOrder_ hold until rebuild clears it.
        newcomers_.push_back(a);
        const Person* p = &newcomers_.back();
        // The min guards the far edge, where rounding could name a column past the last. rebuild
        // computes the cell with the same formula, and the two must agree.
        const auto x = std::min(
            static_cast<long long>(std::floor((p->position.x - originX_) / cell_)), cellsX_ - 1);
        const auto z = std::min(
            static_cast<long long>(std::floor((p->position.z - originZ_) / cell_)), cellsZ_ - 1);
        cellNewcomers_[static_cast<std::size_t>(z * cellsX_ + x)].push_back(p);
        insertInSceneOrder(p);
        seen_.push_back({g, p->position, true, true});
    }
    for (std::size_t i = seenRegistry_.size(); i < registry.size(); ++i)
        seenRegistry_.push_back(registry[i].get());
    registryChecked_ = registryOnlyGrows_ > 0 ? seenRegistry_.size() : 0;
    return true;
}

bool PersonGrid::seenMayHaveChanged() const {
    const auto changed = [&](std::size_t slot) {
        const Seen& s = seen_[slot];
        // The pointer is compared before it is followed, so a remembered person that has left the
        // list is not dereferenced.
        if (Gajo::everyPerson()[slot] != s.gajo || inThisWorld(*s.gajo) != s.here) return true;
        return s.here && ((s.gajo->transform().parent() == nullptr) != s.root ||
                          !(s.gajo->transform().position() == s.position));
    };
    // No object of a seen person moved as a root, changed parent or changed its place in the
    // scene's lists: only the persons the World does not follow need a look.
    const auto moved = world().lowestMovedSince(builtMoves_);
    // If the highest seen object has order 41, the end is 42: a lowest moved order of 42 or more
    // touches none of the seen persons, and looking at watched_ is enough.
    if (!moved || *moved >= seenObjectsEnd_)
        return std::any_of(watched_.begin(), watched_.end(), changed);
    for (std::size_t slot = 0; slot < seen_.size(); ++slot)
        if (changed(slot)) return true;
    // Reached once all slots matched, so the persons here are still listed and attached.
    // componentOrder is tested against the size before it is used as an index, as the object may
    // have fewer components now.
    for (const Person* p : sceneOrder_)
        if (p->gajo->gameObject().sceneOrder() != p->objectOrder ||
            p->componentOrder >= p->gajo->gameObject().components().size() ||
            p->gajo->gameObject().components()[p->componentOrder].get() != p->gajo)
            return true;
    return false;
}

void PersonGrid::insertInSceneOrder(const Person* p) {
    // upper_bound is a binary search, so sceneOrder_ must already be sorted; inserting at its
    // result keeps it so.
    sceneOrder_.insert(
        std::upper_bound(sceneOrder_.begin(), sceneOrder_.end(), p, sceneOrderBefore), p);
}

// Works in passes over the person slots: describe, link to the registry, measure the bounds, count
// per cell, place. The pointer lists come last because persons_ is refilled before them.
void PersonGrid::rebuild() {
    ++rebuilds_;
    const std::vector<Gajo*>& everyone = Gajo::everyPerson();
    // Indexed by registry slot first, so the citizen registry can point into it.
    std::vector<Person> found(everyone.size());
    std::vector<bool> here(everyone.size(), false);
    seen_.assign(everyone.size(), Seen{nullptr, {}, false, false});
    watched_.clear();
    seenObjectsEnd_ = 0;
    for (std::size_t slot = 0; slot < everyone.size(); ++slot) {
        Gajo* g = everyone[slot];
        seen_[slot].gajo = g;
        if (!inThisWorld(*g)) {
            watched_.push_back(slot);
            continue;
        }
        found[slot] = describe(*g);
        seen_[slot] = {g, found[slot].position, !g->transform().parent(), true};
        here[slot] = true;
        // A child can be carried along by its parent without showing up as a moved root, so it has
        // to be watched.
        if (!seen_[slot].root) watched_.push_back(slot);
        seenObjectsEnd_ = std::max(seenObjectsEnd_, found[slot].objectOrder + 1);
    }
    seenRegistry_.clear();
    for (const auto& c : CitizenFactory::listaGajos) seenRegistry_.push_back(c.get());
    registryChecked_ = registryOnlyGrows_ > 0 ? seenRegistry_.size() : 0;
    // cellNewcomers_ points into newcomers_, so the two are emptied together; their persons are
    // already in found.
    newcomers_.clear();
    cellNewcomers_.clear();
    const auto& registry = CitizenFactory::listaGajos;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        GajoCitizen* c = registry[i].get();
        if (!c) continue;
        const std::size_t slot = c->personSlot();
        // The slot is confirmed first, as a registered citizen may not be in this world.
        if (slot < found.size() && here[slot] && found[slot].gajo == c)
            found[slot].registryIndex = static_cast<int>(i);
    }

    // Root persons within reason go into cells; the others are loose.
    const auto binned = [&](std::size_t slot) {
        // A NaN coordinate fails the < test and so counts as loose. Bounds, counting and placement
        // all use this one test; if they differed, the cell ranges would not fit the persons put
        // in them.
        const Person& p = found[slot];
        return here[slot] && std::fabs(p.position.x) < kFarthest &&
               std::fabs(p.position.z) < kFarthest && !p.gajo->transform().parent();
    };
    double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
    std::size_t inCells = 0;
    std::size_t loose = 0;
    for (std::size_t slot = 0; slot < found.size(); ++slot) {
        if (!here[slot]) continue;
        if (!binned(slot)) {
            ++loose;
            continue;
        }
        const double x = found[slot].position.x;
        const double z = found[slot].position.z;
        // The first binned person sets the bounds; starting from 0 would stretch the grid to the
        // world's origin.
        if (inCells == 0) {
            minX = maxX = x;
            minZ = maxZ = z;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minZ = std::min(minZ, z);
            maxZ = std::max(maxZ, z);
        }
        ++inCells;
    }
    originX_ = minX;
    originZ_ = minZ;
    maxX_ = maxX;
    maxZ_ = maxZ;
    // Up to a width of 2557.5 (1023 times 2.5) cells keep kCellSize. A width of 10230 gives cells
    // of 10, and with the extra one below that makes 1024 columns.
    cell_ = std::max({static_cast<double>(kCellSize), (maxX - minX) / (kMostCells - 1.0),
                      (maxZ - minZ) / (kMostCells - 1.0)});
    // The + 1 gives the person on the far edge a cell: a width of 10 with cells of 2.5 makes 4 + 1
    // = 5 columns. With nobody binned there are 0 cells, and addNewcomers then refuses.
    cellsX_ = inCells == 0 ? 0 : static_cast<long long>(std::floor((maxX - minX) / cell_)) + 1;
    cellsZ_ = inCells == 0 ? 0 : static_cast<long long>(std::floor((maxZ - minZ) / cell_)) + 1;

    // Counting sort by cell.
    const auto cells = static_cast<std::size_t>(cellsX_ * cellsZ_);
    cellStart_.assign(cells + 1, 0);
    cellOf_.assign(found.size(), 0);
    for (std::size_t slot = 0; slot < found.size(); ++slot) {
        if (!binned(slot)) continue;
        const auto x = std::min(
            static_cast<long long>(std::floor((found[slot].position.x - originX_) / cell_)),
            cellsX_ - 1);
        const auto z = std::min(
            static_cast<long long>(std::floor((found[slot].position.z - originZ_) / cell_)),
            cellsZ_ - 1);
        const auto c = static_cast<std::uint32_t>(z * cellsX_ + x);
        cellOf_[slot] = c;
        // Counted one place ahead so that the running sum turns counts into starts: cells holding
        // 2, 0 and 3 persons give {0, 2, 0, 3}, then {0, 2, 2, 5}, and cell 2 owns [2, 5).
        ++cellStart_[c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    persons_.assign(inCells + loose, Person{});
    // The next free place of each cell. Slots are taken in rising order, so a cell's persons stay
    // in slot order, and newcomers visited after them come where a rebuild would put them.
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    std::size_t looseAt = inCells;
    for (std::size_t slot = 0; slot < found.size(); ++slot) {
        if (!here[slot]) continue;
        if (binned(slot))
            persons_[next[cellOf_[slot]]++] = found[slot];
        else {
            found[slot].loose = true;
            persons_[looseAt++] = found[slot];
        }
    }

    loose_.clear();
    // Pointers are taken now that persons_ is complete; resizing it later would leave them
    // dangling.
    for (std::size_t i = inCells; i < persons_.size(); ++i) loose_.push_back(&persons_[i]);
    sceneOrder_.clear();
    for (const Person& p : persons_) sceneOrder_.push_back(&p);
    std::sort(sceneOrder_.begin(), sceneOrder_.end(), sceneOrderBefore);
}

platform::Vector3 PersonGrid::positionNow(const Person& person) {
    return person.loose ? person.gajo->transform().position() : person.position;
}

namespace {

// Distances are measured in single precision: a margin keeps a bound below them.
double measureMargin(double cx, double cz) { return 0.01 + 1e-6 * (std::fabs(cx) + std::fabs(cz)); }

}  // namespace

// Each axis contributes the gap to the cell's nearer side, or 0 when the centre lies between its
// sides. With origin 0 and cells of 2.5, column 2 spans 5 to 7.5; a centre at x = 1 in the same
// row is 4 away, returned as about 3.99.
double PersonGrid::cellDistance(double cx, double cz, long long x, long long z) const {
    const double left = originX_ + static_cast<double>(x) * cell_;
    const double bottom = originZ_ + static_cast<double>(z) * cell_;
    const double dx = std::max({left - cx, 0.0, cx - (left + cell_)});
    const double dz = std::max({bottom - cz, 0.0, cz - (bottom + cell_)});
    return std::max(0.0, std::sqrt(dx * dx + dz * dz) - measureMargin(cx, cz));
}

double PersonGrid::ringDistance(double cx, double cz, long long cellX, long long cellZ,
                                long long k) const {
    if (k <= 0) return 0.0;
    // Ring k lies outside the square of the rings inside it.
    const double left = originX_ + static_cast<double>(cellX - k + 1) * cell_;
    const double right = originX_ + static_cast<double>(cellX + k) * cell_;
    const double bottom = originZ_ + static_cast<double>(cellZ - k + 1) * cell_;
    const double top = originZ_ + static_cast<double>(cellZ + k) * cell_;
    // The nearest side of the inner square bounds the whole ring. With origin 0, cells of 2.5 and
    // a centre at (6, 6) in cell (2, 2), ring 1 lies outside 5 to 7.5, so the gap is 1; for ring 2
    // the square is 2.5 to 10 and the gap 3.5.
    const double gap = std::min({cx - left, right - cx, cz - bottom, top - cz});
    return std::max(0.0, gap - measureMargin(cx, cz));
}

}  // namespace crowd
