#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/vector3.hpp"
#include "platform/core/world_service.hpp"

namespace crowd {

class Gajo;
class GajoCitizen;

// Where every simulated person stands, binned in square cells of the ground plane, so that a
// search round a point visits the persons near it instead of the whole population. The grid
// is rebuilt when a person is made or goes, the citizen registry grows, or a root object
// moves, so within a frame it is built once. When the only change is persons made within the
// grid's bounds (citizens made one after another), they are added to their cells instead,
// which leaves every search visiting what a rebuild would have given it, in the same order;
// telling that nothing else changed costs what the newcomers cost, as the World says which
// objects moved. Persons that are not root objects, or stand nowhere finite, are visited by
// every search.
//
// It answers "who may be near": the searches still read each visited person's own state
// (alive, active, layer, position) as it is at that moment.
class PersonGrid : public platform::WorldService {
  public:
    struct Person {
        Gajo* gajo = nullptr;
        GajoCitizen* asCitizen = nullptr;  // the person when it is a citizen
        int registryIndex = -1;            // its slot in CitizenFactory::listaGajos, if any
        std::size_t objectOrder = 0;       // of its object in the scene's lookups
        std::size_t componentOrder = 0;    // among its object's components
        platform::Vector3 position;
        // Not in a cell (a rider, or nowhere finite): its position may have changed since.
        bool loose = false;
    };

    // Where the person stands now: a binned person's is the one the grid was built with,
    // as any move of it since would have made the grid rebuild.
    static platform::Vector3 positionNow(const Person& person);

    static constexpr float kCellSize = 2.5f;

    explicit PersonGrid(platform::World& world);

    // Brings the grid up to date; next to free when nothing moved since the last call.
    void refresh();
    // Forces a rebuild at the next refresh.
    void invalidate() { built_ = false; }

    // While a crowd is made at once nothing but the factory touches the citizens' registry,
    // and the factory only appends to it: for as long as one of these lives, the registry's
    // entries the grid has checked are taken as they were, so each refresh costs what the
    // newcomers cost and not what the whole registry does.
    class RegistryOnlyGrows {
      public:
        explicit RegistryOnlyGrows(PersonGrid& grid) : grid_(grid) {
            if (grid_.registryOnlyGrows_++ == 0) grid_.registryChecked_ = 0;
        }
        ~RegistryOnlyGrows() { --grid_.registryOnlyGrows_; }
        RegistryOnlyGrows(const RegistryOnlyGrows&) = delete;
        RegistryOnlyGrows& operator=(const RegistryOnlyGrows&) = delete;

      private:
        PersonGrid& grid_;
    };

    // Calls visit(person) for every person that may lie within reach() of centre: the loose
    // ones first, then ring after ring of cells round the centre's cell while the ring's
    // nearest possible point is within reach(), which the visitor may change as it goes; a
    // cell of the ring that lies wholly beyond reach() is passed over.
    template <class Reach, class Visit>
    void visitOutward(const platform::Vector3& centre, Reach&& reach, Visit&& visit) const;

    // Every person, in the order a scene lookup by type lists them.
    const std::vector<const Person*>& inSceneOrder() const { return sceneOrder_; }
    // Whether a comes before b in that order (an object, so that sorts inline it).
    static constexpr auto sceneOrderBefore = [](const Person* a, const Person* b) {
        if (a->objectOrder != b->objectOrder) return a->objectOrder < b->objectOrder;
        return a->componentOrder < b->componentOrder;
    };
    std::size_t rebuilds() const { return rebuilds_; }
    // Whether some person is loose (visited by every search, its position read live).
    bool hasLoose() const { return !loose_.empty(); }

  private:
    void rebuild();
    // Adds the persons made since the last build, when nothing else changed; false otherwise.
    bool addNewcomers();
    Person describe(Gajo& g) const;
    bool inThisWorld(const Gajo& g) const;
    void insertInSceneOrder(const Person* p);
    // How far the centre is, at least, from any cell of ring k round its cell.
    double ringDistance(double cx, double cz, long long cellX, long long cellZ, long long k) const;
    // How far the centre is, at least, from any point of cell (x, z).
    double cellDistance(double cx, double cz, long long x, long long z) const;
    template <class Visit>
    void visitCell(long long x, long long z, Visit& visit) const;
    template <class Reach, class Visit>
    void visitCellWithin(double cx, double cz, long long x, long long z, Reach& reach,
                         Visit& visit) const;

    std::vector<Person> persons_;           // by cell
    std::vector<std::uint32_t> cellStart_;  // persons_ of cell c: [cellStart_[c], cellStart_[c+1])
    std::vector<const Person*> loose_;
    std::vector<const Person*> sceneOrder_;
    std::vector<std::uint32_t> cellOf_;  // scratch of the rebuild
    // What the last build saw, to tell whether only newcomers changed since.
    struct Seen {
        Gajo* gajo;
        platform::Vector3 position;
        bool root;
        bool here;  // attached to an object of this world
    };
    std::vector<Seen> seen_;                  // by person slot
    // Slots of seen_ that the World's root moves do not cover (children, persons not here):
    // checked one by one when newcomers are added.
    std::vector<std::size_t> watched_;
    std::size_t seenObjectsEnd_ = 0;  // past the highest sceneOrder of a seen person here
    // Whether anything but the newcomers may have changed among the persons seen.
    bool seenMayHaveChanged() const;
    std::vector<GajoCitizen*> seenRegistry_;  // CitizenFactory::listaGajos
    // seenRegistry_'s entries checked against the registry while it only grew.
    std::size_t registryChecked_ = 0;
    int registryOnlyGrows_ = 0;
    std::deque<Person> newcomers_;            // added after the build, by slot
    std::vector<std::vector<const Person*>> cellNewcomers_;  // visited after each cell's own
    double maxX_ = 0.0;
    double maxZ_ = 0.0;
    double originX_ = 0.0;
    double originZ_ = 0.0;
    double cell_ = kCellSize;
    long long cellsX_ = 0;
    long long cellsZ_ = 0;
    bool built_ = false;
    std::uint64_t builtMoves_ = 0;
    std::uint64_t builtPersons_ = 0;
    std::size_t builtRegistrySize_ = 0;
    std::size_t rebuilds_ = 0;
};

template <class Visit>
void PersonGrid::visitCell(long long x, long long z, Visit& visit) const {
    if (x < 0 || z < 0 || x >= cellsX_ || z >= cellsZ_) return;
    const auto c = static_cast<std::size_t>(z * cellsX_ + x);
    for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) visit(persons_[i]);
    if (!cellNewcomers_.empty())
        for (const Person* p : cellNewcomers_[c]) visit(*p);
}

template <class Reach, class Visit>
void PersonGrid::visitCellWithin(double cx, double cz, long long x, long long z, Reach& reach,
                                 Visit& visit) const {
    if (x < 0 || z < 0 || x >= cellsX_ || z >= cellsZ_) return;
    if (cellDistance(cx, cz, x, z) > static_cast<double>(reach())) return;
    visitCell(x, z, visit);
}

template <class Reach, class Visit>
void PersonGrid::visitOutward(const platform::Vector3& centre, Reach&& reach, Visit&& visit) const {
    for (const Person* p : loose_) visit(*p);
    if (cellsX_ == 0 || cellsZ_ == 0) return;
    if (!centre.isFinite()) {
        for (long long z = 0; z < cellsZ_; ++z)
            for (long long x = 0; x < cellsX_; ++x) visitCell(x, z, visit);
        for (const Person* p : loose_) visit(*p);
        return;
    }
    const double cx = centre.x;
    const double cz = centre.z;
    // Clamped so that a centre however far out still names a cell.
    constexpr double kFarCell = 1.0e15;
    const auto cellX = static_cast<long long>(
        std::clamp(std::floor((cx - originX_) / cell_), -kFarCell, kFarCell));
    const auto cellZ = static_cast<long long>(
        std::clamp(std::floor((cz - originZ_) / cell_), -kFarCell, kFarCell));
    // Rings nearer than this one miss the grid; from the last one on every cell is done.
    const long long first =
        std::max({0LL, -cellX, cellX - (cellsX_ - 1), -cellZ, cellZ - (cellsZ_ - 1)});
    const long long last = std::max({cellX, cellsX_ - 1 - cellX, cellZ, cellsZ_ - 1 - cellZ});
    for (long long k = first; k <= last; ++k) {
        if (ringDistance(cx, cz, cellX, cellZ, k) > static_cast<double>(reach())) return;
        if (k == 0) {
            visitCell(cellX, cellZ, visit);
            continue;
        }
        const long long x0 = std::max(cellX - k, 0LL);
        const long long x1 = std::min(cellX + k, cellsX_ - 1);
        for (long long x = x0; x <= x1; ++x) {
            visitCellWithin(cx, cz, x, cellZ - k, reach, visit);
            visitCellWithin(cx, cz, x, cellZ + k, reach, visit);
        }
        const long long z0 = std::max(cellZ - k + 1, 0LL);
        const long long z1 = std::min(cellZ + k - 1, cellsZ_ - 1);
        for (long long z = z0; z <= z1; ++z) {
            visitCellWithin(cx, cz, cellX - k, z, reach, visit);
            visitCellWithin(cx, cz, cellX + k, z, reach, visit);
        }
    }
}

}  // namespace crowd
