/*
 * Checks the person grid's searches against two references: a plain distance test over
 * Gajo::everyPerson(), and a second grid newly built on the same world. Each test places persons,
 * refreshes the grid and then searches outward from chosen centres. Refreshing after a change and
 * before a search matters, because the expectations describe the world as it stands now. The
 * rebuild counter shows which way a refresh went: the later tests require it to stay put when
 * persons were merely added within bounds, and to rise by one when something else changed. Random
 * layouts come from a seeded generator, so a failing search can be repeated.
 */
#include "crowd/population/person_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/population_test_support.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"

namespace crowd {
namespace {

using platform::Vector3;

// Person names run from "Person 0" in each test, because the framework constructs a new fixture,
// and with it a new count_, for every test.
class PersonGridTest : public test_support::CrowdTest {
  protected:
    // The parent is attached before the position is set, so the position given is the last word on
    // where the person stands, with or without a carrier. The reference returned dangles once the
    // person's object is destroyed.
    Gajo& person(const Vector3& at, platform::GameObject* parent = nullptr) {
        auto& object = world.createGameObject("Person " + std::to_string(count_++));
        if (parent) object.transform().setParent(&parent->transform());
        object.transform().setPosition(at);
        return object.addComponent<Gajo>();
    }

    // Every search of grid visits what one of a grid built now visits, in the same order.
    void expectVisitsAsAFreshGrid(const PersonGrid& grid) {
        // This second grid belongs to the helper alone, so building it leaves the rebuild count of
        // the grid under test untouched. That grid is not refreshed here: the caller must have
        // done so, or it is compared in a stale state.
        PersonGrid fresh(world);
        fresh.refresh();
        // Persons are copied out in the order visited, so the comparison covers order as well as
        // membership. The reach is handed over as a callable, which returns the same value
        // throughout these searches.
        const auto sequence = [](const PersonGrid& g, const Vector3& centre, float reach) {
            std::vector<PersonGrid::Person> out;
            g.visitOutward(
                centre, [reach] { return reach; },
                [&](const PersonGrid::Person& p) { out.push_back(p); });
            return out;
        };
        // The queries draw from the shared random generator, so a call to this helper also shifts
        // the positions a test draws afterwards. Query 0 draws just a reach, since the conditional
        // evaluates only its NaN branch.
        for (int q = 0; q < 60; ++q) {
            // A NaN centre makes every distance NaN, so no comparison with the reach can hold;
            // both grids must still agree on what they visit. The other centres run up to 45 to
            // take in the newcomer that one test puts at (40, 0, 40).
            const Vector3 centre =
                q == 0 ? Vector3{std::numeric_limits<float>::quiet_NaN(), 0, 0}
                       : Vector3{platform::Random::range(-20.0f, 45.0f), 0.0f,
                                 platform::Random::range(-20.0f, 45.0f)};
            const float reach = platform::Random::range(0.5f, 12.0f);
            const auto got = sequence(grid, centre, reach);
            const auto want = sequence(fresh, centre, reach);
            // A fatal check, because the loop below indexes both lists by the size of the first.
            // It leaves this helper only; the calling test carries on.
            ASSERT_EQ(got.size(), want.size()) << "query " << q;
            for (std::size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].gajo, want[k].gajo);
                EXPECT_EQ(got[k].registryIndex, want[k].registryIndex);
                EXPECT_EQ(got[k].objectOrder, want[k].objectOrder);
                EXPECT_EQ(got[k].componentOrder, want[k].componentOrder);
                EXPECT_EQ(got[k].position, want[k].position);
            }
        }
        // The entries are pointers into two different grids, so the persons they refer to are
        // compared and not the pointers themselves.
        ASSERT_EQ(grid.inSceneOrder().size(), fresh.inSceneOrder().size());
        for (std::size_t k = 0; k < grid.inSceneOrder().size(); ++k)
            EXPECT_EQ(grid.inSceneOrder()[k]->gajo, fresh.inSceneOrder()[k]->gajo);
    }

    // Who visitOutward reaches within reach of centre, and who it should.
    void expectEveryoneWithinReach(const Vector3& centre, float reach) {
        PersonGrid& grid = world.service<PersonGrid>();
        grid.refresh();
        // A multiset keeps repeats: a person visited twice counts twice here but once in the set
        // made from it, and the two sizes then differ.
        std::multiset<const Gajo*> visited;
        grid.visitOutward(
            centre, [reach] { return reach; },
            [&](const PersonGrid::Person& p) { visited.insert(p.gajo); });
        std::set<const Gajo*> once(visited.begin(), visited.end());
        EXPECT_EQ(once.size(), visited.size()) << "a person visited twice";
        for (const Gajo* g : Gajo::everyPerson()) {
            const Vector3 at = g->transform().position();
            // The check is one-sided: persons beyond the reach may be visited too, and loose ones
            // are. A person at NaN has a NaN distance, for which this comparison is false even
            // with an infinite reach, so such a person is not demanded.
            if (Vector3::distance(at, centre) <= reach) {
                EXPECT_TRUE(once.count(g)) << g->gameObject().name() << " missed";
            }
        }
    }

    int count_ = 0;
};

TEST_F(PersonGridTest, VisitsEveryoneWithinReachFromInsideAndOutsideTheCrowd) {
    // Dense, so that a search stopping a little early misses someone.
    platform::Random::initState(3);
    // 800 persons on a 20 by 20 square make about two per square unit, so a reach of 4 covers
    // roughly a hundred. Heights vary while the centres stay at y = 0, so the distances checked
    // are not purely horizontal.
    for (int i = 0; i < 800; ++i)
        person({platform::Random::range(-10.0f, 10.0f), platform::Random::range(-1.0f, 1.0f),
                platform::Random::range(-10.0f, 10.0f)});
    // Centres range to 12 while the crowd ends at 10, so some searches start up to 2 units outside
    // it on either axis.
    for (int q = 0; q < 400; ++q) {
        const Vector3 centre{platform::Random::range(-12.0f, 12.0f), 0.0f,
                             platform::Random::range(-12.0f, 12.0f)};
        const float reach = platform::Random::range(0.0f, 4.0f);
        SCOPED_TRACE("search " + std::to_string(q));
        expectEveryoneWithinReach(centre, reach);
    }
}

TEST_F(PersonGridTest, VisitsEveryoneWithinReachWithWideCellsRidersAndTheLost) {
    platform::Random::initState(4);
    for (int i = 0; i < 300; ++i)
        person({platform::Random::range(-30.0f, 30.0f), platform::Random::range(-1.0f, 1.0f),
                platform::Random::range(-30.0f, 30.0f)});
    // One far away widens the cells; one rides on another object; one stands nowhere.
    person({5000.0f, 0.0f, -3000.0f});
    // The carrier is a person itself, standing without a parent, while its rider is half a unit
    // away. The search from (2, 0, 2) within 0.6 must therefore find both.
    Gajo& carrier = person({2.0f, 0.0f, 2.0f});
    person({2.5f, 0.0f, 2.0f}, &carrier.gameObject());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    person({nan, 0.0f, 0.0f});
    person({3.0e38f, 0.0f, 1.0f});

    // The far person at (5000, 0, -3000) is about 14.1 from (4990, 0, -2990), so a reach of 20
    // must find it; from the origin it is about 5831 away, well within 1.0e6. At (3.0e38, 0,
    // -3.0e38) within 1 nobody is near enough to be demanded, which leaves the check against
    // double visits. The infinite reach demands everyone but the person at NaN.
    const struct {
        Vector3 centre;
        float reach;
    } cases[] = {
        {{0, 0, 0}, 3.0f},
        {{7.3f, 0, -12.1f}, 0.5f},
        {{29.9f, 0, 29.9f}, 6.0f},
        {{-80, 0, 10}, 55.0f},
        {{2, 0, 2}, 0.6f},
        {{0, 0, 0}, 0.0f},
        {{4990, 0, -2990}, 20.0f},
        {{0, 0, 0}, 1.0e6f},
        {{3.0e38f, 0, -3.0e38f}, 1.0f},
        {{-3.0e38f, 0, 3.0e38f}, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre.x) + ", " + std::to_string(c.centre.z) + " within " +
                     std::to_string(c.reach));
        expectEveryoneWithinReach(c.centre, c.reach);
    }
}

// The search looks 1 unit around x = -100. The carrier, 100 units away, must not turn up, while
// the carried person, 150 away, and the lost one must. Comparing vectors also fixes their order,
// which here is the order they were made in.
TEST_F(PersonGridTest, LoosePersonsAreVisitedByEverySearch) {
    Gajo& carrier = person({0.0f, 0.0f, 0.0f});
    Gajo& carried = person({50.0f, 0.0f, 0.0f}, &carrier.gameObject());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Gajo& lost = person({nan, nan, nan});
    PersonGrid& grid = world.service<PersonGrid>();
    grid.refresh();
    std::vector<const Gajo*> visited;
    grid.visitOutward(
        {-100.0f, 0.0f, 0.0f}, [] { return 1.0f; },
        [&](const PersonGrid::Person& p) { visited.push_back(p.gajo); });
    EXPECT_EQ(visited, (std::vector<const Gajo*>{&carried, &lost}));
}

TEST_F(PersonGridTest, FollowsMovesNewcomersAndDepartures) {
    Gajo& a = person({0.0f, 0.0f, 0.0f});
    person({10.0f, 0.0f, 0.0f});
    expectEveryoneWithinReach({0, 0, 0}, 1.0f);
    a.transform().setPosition({30.0f, 0.0f, 30.0f});
    expectEveryoneWithinReach({30, 0, 30}, 1.0f);
    person({-20.0f, 0.0f, 5.0f});
    expectEveryoneWithinReach({-20, 0, 5}, 0.1f);
    // The reference a is dead from here on, and the grid has to be refreshed before it is searched
    // again, since it last saw the person alive.
    world.destroyImmediate(a.gameObject());
    PersonGrid& grid = world.service<PersonGrid>();
    grid.refresh();
    int visited = 0;
    grid.visitOutward(
        {30, 0, 30}, [] { return 1.0e6f; }, [&](const PersonGrid::Person&) { ++visited; });
    // Three persons were made and one destroyed. The reach of 1.0e6 takes in the two left, at (10,
    // 0, 0) and (-20, 0, 5); a count of 3 would mean the departed one is still held.
    EXPECT_EQ(visited, 2);
}

// Persons made one by one, the grid asked between them (as placement does), must be visited
// exactly as a grid built from scratch visits them: same persons, same order, same details.
TEST_F(PersonGridTest, NewcomersAddedToTheGridAreVisitedAsARebuildWouldVisitThem) {
    platform::Random::initState(5);
    auto& rider = world.createGameObject("Cart");
    rider.transform().setPosition({3, 0, 3});
    PersonGrid& grid = world.service<PersonGrid>();
    for (int i = 0; i < 60; ++i)
        person({platform::Random::range(-15.0f, 15.0f), 0.0f, platform::Random::range(-15.0f, 15.0f)});
    // Infinity equals itself and NaN does not, which matters because the helper compares positions
    // for equality.
    person({std::numeric_limits<float>::infinity(), 0, 0});  // loose
    person({1, 0, 1}, &rider);                                  // loose: rides the cart
    grid.refresh();
    const std::size_t built = grid.rebuilds();
    // The steps build on one another: each runs on the grid as the earlier ones left it, so their
    // order is part of the test.
    struct Step {
        const char* what;
        Vector3 at;
        int made;  // persons made there before the grid is asked again
        bool rebuilds;
    };
    const Step steps[] = {
        {"inside the crowd", {2, 0, -4}, 1, false},
        {"on the same spot", {2, 0, -4}, 1, false},
        {"three at once", {-6, 0, 5}, 3, false},
        {"on a cell border", {0, 0, 0}, 1, false},
        {"outside the crowd's bounds", {40, 0, 40}, 1, true},
        {"inside again", {-3, 0, 7}, 2, false},
    };
    std::size_t expectedRebuilds = built;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Several newcomers stand 0.3 apart: three at (-6, 0, 5) get x = -6, -5.7 and -5.4, and
        // reach the grid in a single refresh.
        for (int k = 0; k < step.made; ++k) person(step.at + Vector3{0.3f * k, 0, 0});
        grid.refresh();
        if (step.rebuilds) ++expectedRebuilds;
        EXPECT_EQ(grid.rebuilds(), expectedRebuilds);

        expectVisitsAsAFreshGrid(grid);
    }
    // Anything else that changed (here a person moved) still rebuilds.
    Gajo::everyPerson().front()->transform().setPosition({-1, 0, -1});
    // The move and this newcomer are both pending at the next refresh, so one rebuild has to cover
    // the two.
    person({1, 0, 2});
    grid.refresh();
    EXPECT_EQ(grid.rebuilds(), expectedRebuilds + 1);
}

// Newcomers are taken without a rebuild only when nothing else changed: any change among the
// persons already there, or the objects they stand on, still rebuilds.
TEST_F(PersonGridTest, NewcomersAfterAnyOtherChangeStillRebuild) {
    struct Marker : platform::Component {};
    platform::Random::initState(9);
    auto& cart = world.createGameObject("Cart");
    cart.transform().setPosition({3, 0, 3});
    // Made before the persons, so destroying it later changes the places of those that follow in
    // the scene's order.
    auto& lamp = world.createGameObject("Lamp");
    auto& marked = world.createGameObject("Marked");
    marked.transform().setPosition({-2, 0, 2});
    // Added ahead of the Gajo on the same object, so that removing it changes the Gajo's place
    // among that object's components.
    Marker& marker = marked.addComponent<Marker>();
    marked.addComponent<Gajo>();
    std::vector<Gajo*> crowd;
    for (int i = 0; i < 30; ++i)
        crowd.push_back(&person(
            {platform::Random::range(-15.0f, 15.0f), 0.0f, platform::Random::range(-15.0f, 15.0f)}));
    Gajo& rider = person({1, 0, 1}, &cart);
    auto& later = world.createGameObject("Later");  // after every person
    PersonGrid& grid = world.service<PersonGrid>();
    grid.refresh();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool rebuilds;
    };
    // The changes capture local objects by reference and depend on their order: the rider must
    // still be on the cart when it moves on it and when the cart moves, and gets off only
    // afterwards.
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"an object made after the persons moved", [&] { later.transform().setPosition({5, 0, 5}); },
         false},
        {"a person moved", [&] { crowd[7]->transform().setPosition({-1, 0, -1}); }, true},
        {"a rider moved on its cart", [&] { rider.transform().setLocalPosition({0, 0, 2}); }, true},
        {"the cart moved", [&] { cart.transform().setPosition({4, 0, 4}); }, true},
        {"a person got off", [&] { rider.transform().setParent(nullptr); }, true},
        {"a component before a person went",
         [&] {
             world.destroy(marker);
             world.step();
         },
         true},
        {"an object before the persons went", [&] { world.destroyImmediate(lamp); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Read anew for each step, so one step's rebuild is not counted against the next.
        const std::size_t before = grid.rebuilds();
        step.change();
        // The newcomer stands at the same spot inside the crowd in each step. The "nothing" step
        // shows that this alone causes no rebuild, so a rebuild elsewhere comes from the step's
        // own change.
        person({2, 0, -4});
        grid.refresh();
        EXPECT_EQ(grid.rebuilds(), before + (step.rebuilds ? 1 : 0));
        expectVisitsAsAFreshGrid(grid);
    }
}

// While a crowd is made at once the registry only grows, and the grid checks only the
// entries it has not seen; a change in place among the seen ones, outside such a making or
// before the next one begins, still rebuilds.
TEST_F(PersonGridTest, ARegistryThatOnlyGrowsIsCheckedWhereItGrew) {
    platform::Random::initState(3);
    // Newcomers within the first ones' bounds, where a rebuild would put them too.
    const auto citizen = [&](float spread) {
        auto& object = world.createGameObject("Citizen " + std::to_string(count_++));
        object.transform().setPosition(
            {platform::Random::range(-spread, spread), 0.0f, platform::Random::range(-spread, spread)});
        CitizenFactory::listaGajos.emplace_back(&object.addComponent<GajoCitizen>());
    };
    PersonGrid& grid = world.service<PersonGrid>();
    // Two opposite corners fix the bounds at 15 either way before any citizen is placed, so no
    // random citizen can widen them and force a rebuild.
    for (const float corner : {-15.0f, 15.0f}) person({corner, 0, corner});
    for (int i = 0; i < 12; ++i) citizen(15.0f);
    grid.refresh();
    const std::size_t built = grid.rebuilds();
    {
        // The making lasts as long as this object does, hence the block around it: the steps
        // further down must start with it ended.
        const PersonGrid::RegistryOnlyGrows making(grid);
        for (int i = 0; i < 6; ++i) {
            citizen(14.0f);
            grid.refresh();
            EXPECT_EQ(grid.rebuilds(), built);
            expectVisitsAsAFreshGrid(grid);
        }
    }
    struct Step {
        const char* what;
        bool inAMaking;
    };
    for (const Step step : {Step{"as the next making begins", true}, Step{"after a making", false}}) {
        SCOPED_TRACE(step.what);
        const std::size_t before = grid.rebuilds();
        // The rebuild count doubles as the index. The first step's rebuild raises it by one, so
        // the second step clears the next entry and not the same one again. This holds only while
        // there are more entries than rebuilds; 18 citizens have been registered by now.
        CitizenFactory::listaGajos[before].reset();
        // The optional lets one step enter a making and the other not, while keeping it alive
        // through the refresh and the checks. It is filled after the entry is cleared, so the
        // change falls before the making begins.
        std::optional<PersonGrid::RegistryOnlyGrows> making;
        if (step.inAMaking) making.emplace(grid);
        citizen(14.0f);
        grid.refresh();
        EXPECT_EQ(grid.rebuilds(), before + 1);
        expectVisitsAsAFreshGrid(grid);
    }
}

TEST_F(PersonGridTest, ListsPersonsInTheOrderOfTheScenesLookups) {
    platform::Random::initState(5);
    for (int i = 0; i < 40; ++i)
        person({platform::Random::range(-9.0f, 9.0f), 0.0f, platform::Random::range(-9.0f, 9.0f)});
    // The eighth person made, as the names count from 0. Removing one from the middle before the
    // grid is built checks that the order holds across a gap.
    world.destroyImmediate(*world.find("Person 7"));
    PersonGrid& grid = world.service<PersonGrid>();
    grid.refresh();
    std::vector<const Gajo*> listed;
    for (const PersonGrid::Person* p : grid.inSceneOrder()) listed.push_back(p->gajo);
    const auto lookup = world.findObjectsOfType<Gajo>();
    EXPECT_EQ(listed, std::vector<const Gajo*>(lookup.begin(), lookup.end()));
}

}  // namespace
}  // namespace crowd
