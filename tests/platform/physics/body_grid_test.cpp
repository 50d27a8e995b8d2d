/*
 * The tests check a spatial grid against brute force. A seeded fixture makes 400 collision
 * objects, puts them in the grid, then runs box and segment queries and counts how often each
 * object is reported. The expected answer comes from testing the object's true bounds directly,
 * one by one, with Bullet's own overlap functions. A flag on each object tells whether it should
 * be in the grid, so moves and removals must keep that flag and the grid in step.
 */
#include "platform/physics/body_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/random.hpp"
#include "tests/support/world_test.hpp"

namespace platform {
namespace {

// Objects of every size moved about, piled up and taken away: every query finds each object
// whose true bounds it meets, and each only once.
class BodyGridTest : public testing_support::WorldTest, public ::testing::WithParamInterface<float> {
protected:
    // The collision object holds only a raw pointer to its shape, so the shape is declared first:
    // members are destroyed in reverse order, and the shape must outlive the object.
    struct Thing {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        bool in = false;
    };

    // The fixed seed makes sizes, places and queries repeat from run to run. Box shapes take half
    // extents, so every fiftieth object is a slab 10 to 180 units wide, which covers many cells at
    // either cell size, while the capsules are only 0.4 wide.
    void SetUp() override {
        Random::initState(5);
        for (int i = 0; i < 400; ++i) {
            Thing t;
            if (i % 50 == 0)
                t.shape = std::make_unique<btBoxShape>(btVector3(Random::range(5.0f, 90.0f), 1.0f,
                                                                 Random::range(5.0f, 90.0f)));
            else if (i % 3 == 0)
                t.shape = std::make_unique<btBoxShape>(btVector3(Random::range(0.1f, 3.0f), 1.0f,
                                                                 Random::range(0.1f, 3.0f)));
            else
                t.shape = std::make_unique<btCapsuleShape>(0.2f, 1.0f);
            t.object = std::make_unique<btCollisionObject>();
            t.object->setCollisionShape(t.shape.get());
            things_.push_back(std::move(t));
        }
    }

    // Serves both for the first placing and for moving an object already in the grid. The index
    // comes from pointer arithmetic, so the argument must be an element of things_ itself, not a
    // copy.
    void move(Thing& t) {
        // A third of them on one spot, the others in a knot and across the land.
        const int i = static_cast<int>(&t - things_.data());
        btVector3 p(0.5f, 1.0f, 0.5f);
        if (i % 3 == 1) p = btVector3(Random::range(-3.0f, 3.0f), 1.0f, Random::range(-3.0f, 3.0f));
        if (i % 3 == 2) p = btVector3(Random::range(-60.0f, 60.0f), Random::range(0.0f, 3.0f),
                                      Random::range(-60.0f, 60.0f));
        t.object->setWorldTransform(btTransform(
            btQuaternion(btVector3(0, 1, 0), Random::range(0.0f, 3.0f)), p));
        grid_.place(*t.object, static_cast<std::uint64_t>(i));
        t.in = true;
    }

    // Met: found once. Gone: not found. Else at most once (the padded bounds may meet).
    static void expectTimes(const Thing& t, bool meets, int times) {
        EXPECT_LE(times, 1);
        EXPECT_TRUE(!meets || times == 1);
        EXPECT_TRUE(t.in || times == 0);
    }

    // The objects whose true bounds meet the box, and what the grid reported, by object.
    void expectBox(const btVector3& lo, const btVector3& hi) {
        // Reports are counted rather than put in a set, so that an object returned twice, say once
        // for each cell it covers, shows up as 2 and fails.
        std::vector<const BodyGrid::Object*> found;
        grid_.overlapping(lo, hi, found);
        std::map<const btCollisionObject*, int> times;
        for (const auto* o : found) ++times[o->object];
        for (const Thing& t : things_) {
            btVector3 a, b;
            t.shape->getAabb(t.object->getWorldTransform(), a, b);
            const bool meets = t.in && TestAabbAgainstAabb2(a, b, lo, hi);
            expectTimes(t, meets, times[t.object.get()]);
        }
    }

    void expectSegment(const btVector3& from, const btVector3& to, const btVector3& grow) {
        std::map<const btCollisionObject*, int> times;
        // The visitor returns false each time so that the walk goes on past the first object; the
        // counts below need the whole walk.
        grid_.visitAlongSegment(from, to, grow, [&](const BodyGrid::Object& o) {
            ++times[o.object];
            return false;
        });
        for (const Thing& t : things_) {
            btVector3 a, b;
            t.shape->getAabb(t.object->getWorldTransform(), a, b);
            // Growing the bounds by the margin on every side and testing the bare segment is the
            // same as sweeping a box of that half size along it.
            a -= grow;
            b += grow;
            // btRayAabb reads this as the farthest fraction allowed and overwrites it on a hit, so
            // it starts at 1, the segment's end, for each object.
            btScalar param = 1.0f;
            btVector3 normal;
            const bool meets = t.in && (btRayAabb(from, to, a, b, param, normal) ||
                                        TestPointAgainstAabb2(a, b, from));
            expectTimes(t, meets, times[t.object.get()]);
        }
    }

    void expectQueries() {
        for (int q = 0; q < 150; ++q) {
            const btVector3 c(Random::range(-20.0f, 20.0f), Random::range(0.0f, 2.0f),
                              Random::range(-20.0f, 20.0f));
            // Every tenth box is 60 wide and takes in most of the crowd; the others are at most 4
            // wide.
            const float size = q % 10 == 0 ? 30.0f : Random::range(0.0f, 2.0f);
            expectBox(c - btVector3(size, size, size), c + btVector3(size, size, size));
            btVector3 way(Random::range(-1.0f, 1.0f), Random::range(-0.2f, 0.2f),
                          Random::range(-1.0f, 1.0f));
            if (q % 7 == 0) way = btVector3(0.0f, 0.0f, 1.0f);  // along a cell border
            if (q % 7 == 1) way = btVector3(0.0f, -1.0f, 0.0f);
            // The direction is not normalised, so this is a factor and not a distance.
            const float length = q % 5 == 0 ? 40.0f : Random::range(0.0f, 3.0f);
            const btVector3 from = q % 7 == 0 ? btVector3(std::floor(c.x()), c.y(), c.z()) : c;
            expectSegment(from, from + way * length, btVector3(0.0f, 0.0f, 0.0f));
            expectSegment(from, from + way * length, btVector3(0.3f, 0.3f, 0.3f));
        }
    }

    BodyGrid grid_{GetParam()};
    std::vector<Thing> things_;
};

TEST_P(BodyGridTest, QueriesFindEveryObjectTheyMeetOnceAsObjectsComeMoveAndGo) {
    for (Thing& t : things_) move(t);
    expectQueries();
    for (std::size_t i = 0; i < things_.size(); i += 2) move(things_[i]);
    // Takes out indices 1, 6, 11 and so on up to 396. That is (400 + 3) / 5 = 80 objects, which
    // leaves 320 in the grid.
    for (std::size_t i = 1; i < things_.size(); i += 5) {
        grid_.remove(*things_[i].object);
        things_[i].in = false;
    }
    EXPECT_EQ(grid_.size(), things_.size() - (things_.size() + 3) / 5);
    expectQueries();
}

// With cells of 1 most boxes spread over several cells; with cells of 8 many objects share one.
INSTANTIATE_TEST_SUITE_P(CellSizes, BodyGridTest, ::testing::Values(1.0f, 8.0f));

}  // namespace
}  // namespace platform
