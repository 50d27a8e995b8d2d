/*
 * Puts the same questions to the mesh and to a sample cache in front of it, and demands identical
 * answers down to the last bit. One test runs a sequence that mixes repeats with slightly changed
 * questions; the others keep the question and change the mesh behind it, by a rebuild or by using
 * another world's mesh. A cache that compared too little before reusing an answer would fail one
 * of them.
 */
#include "platform/nav/nav_mesh_sample_cache.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/nav/nav_mesh.hpp"
#include "tests/platform/nav/nav_test_yard.hpp"
#include "tests/support/world_test.hpp"

namespace platform {
namespace {

using Kind = NavMeshSource::Kind;

class NavMeshSampleCacheTest : public testing_support::WorldTest {};

// Comparing floats with == would let 0.0f and -0.0f pass as equal, though their bits are
// 0x00000000 and 0x80000000.
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Bit for bit: the cache may only ever give what the mesh itself gives.
void expectSameAnswer(const NavMeshHit& a, const NavMeshHit& b) {
    EXPECT_EQ(bitsOf(a.position.x), bitsOf(b.position.x));
    EXPECT_EQ(bitsOf(a.position.y), bitsOf(b.position.y));
    EXPECT_EQ(bitsOf(a.position.z), bitsOf(b.position.z));
    EXPECT_EQ(bitsOf(a.normal.x), bitsOf(b.normal.x));
    EXPECT_EQ(bitsOf(a.normal.y), bitsOf(b.normal.y));
    EXPECT_EQ(bitsOf(a.normal.z), bitsOf(b.normal.z));
    EXPECT_EQ(bitsOf(a.distance), bitsOf(b.distance));
    EXPECT_EQ(a.mask, b.mask);
    EXPECT_EQ(a.hit, b.hit);
}

struct Question {
    const char* what;
    Vector3 point;
    float maxDistance;
    int areaMask;
};

// Questions that find nothing are compared too, so the contents of a failed hit have to match the
// mesh's as well.
TEST_F(NavMeshSampleCacheTest, EveryAnswerInASequenceOfQuestionsIsTheMeshsOwn) {
    NavMesh& mesh = navtest::buildYard(world);
    // Asked in this order, so repeats, near-repeats and changed questions follow each other.
    const Question questions[] = {
        {"open ground", {5, 0.5f, 5}, 1.0f, NavMesh::AllAreas},
        {"the same again", {5, 0.5f, 5}, 1.0f, NavMesh::AllAreas},
        {"a hair higher", {5, std::nextafter(0.5f, 1.0f), 5}, 1.0f, NavMesh::AllAreas},
        {"a shorter reach", {5, 0.5f, 5}, 0.25f, NavMesh::AllAreas},
        {"the same short reach again", {5, 0.5f, 5}, 0.25f, NavMesh::AllAreas},
        {"another area mask", {5, 0.5f, 5}, 0.25f, 0x2},
        {"beside the wall", {0.9f, 0, 3}, 2.5f, NavMesh::AllAreas},
        {"at plus zero", {0.0f, 0, 10}, 1.0f, NavMesh::AllAreas},
        {"at minus zero", {-0.0f, 0, 10}, 1.0f, NavMesh::AllAreas},
        {"at minus zero again", {-0.0f, 0, 10}, 1.0f, NavMesh::AllAreas},
        {"off the yard", {16, 0, 0}, 1.0f, NavMesh::AllAreas},
        {"off the yard again", {16, 0, 0}, 1.0f, NavMesh::AllAreas},
    };
    // One cache serves the whole sequence, so each question meets what the previous one left
    // behind. "A hair higher" differs from its predecessor only by the smallest step a float can
    // make above 0.5.
    NavMeshSampleCache cache;
    for (const Question& q : questions) {
        SCOPED_TRACE(q.what);
        NavMeshHit fromMesh;
        NavMeshHit fromCache;
        const bool meshFound = mesh.samplePosition(q.point, q.maxDistance, q.areaMask, fromMesh);
        EXPECT_EQ(cache.samplePosition(mesh, q.point, q.maxDistance, q.areaMask, fromCache),
                  meshFound);
        expectSameAnswer(fromCache, fromMesh);
    }
}

// The mesh object and the question stay the same, so only the rebuild tells the cache that its
// answer is out of date.
TEST_F(NavMeshSampleCacheTest, ARebuiltMeshIsAskedAgain) {
    NavMesh& mesh = navtest::buildYard(world);
    NavMeshSampleCache cache;
    NavMeshHit hit;
    ASSERT_TRUE(cache.samplePosition(mesh, {8, 0, 8}, 0.5f, NavMesh::AllAreas, hit));

    // A crate now stands where the point was: the same question has another answer.
    navtest::addBox(world, "Crate", Kind::Obstacle, {8, 0.5f, 8}, {3, 1, 3});
    mesh.rebuild();
    NavMeshHit fromMesh;
    // The crate covers 1.5 m to each side of the point, so no ground is left within the reach of
    // 0.5 m.
    ASSERT_FALSE(mesh.samplePosition({8, 0, 8}, 0.5f, NavMesh::AllAreas, fromMesh));
    EXPECT_FALSE(cache.samplePosition(mesh, {8, 0, 8}, 0.5f, NavMesh::AllAreas, hit));
    // hit still held the earlier success, so this also shows that a failed answer overwrites it.
    expectSameAnswer(hit, fromMesh);
}

TEST_F(NavMeshSampleCacheTest, AnotherWorldsMeshIsAskedAgain) {
    NavMesh& mesh = navtest::buildYard(world);
    World other;
    // Its top lies at 1.9 + 0.1 = 2 m. The point at height 1 is thus about 1 m from either mesh,
    // and a reach of 1.5 m finds both.
    navtest::addBox(other, "Ground", Kind::Walkable, {0, 1.9f, 0}, {30, 0.2f, 30});
    NavMesh& raised = NavMesh::build(other);
    NavMeshSampleCache cache;
    NavMeshHit low;
    NavMeshHit high;
    ASSERT_TRUE(cache.samplePosition(mesh, {5, 1, 5}, 1.5f, NavMesh::AllAreas, low));
    // The same question as the line before; a cache that ignored which mesh it was given would
    // answer with height 0.
    ASSERT_TRUE(cache.samplePosition(raised, {5, 1, 5}, 1.5f, NavMesh::AllAreas, high));
    EXPECT_NEAR(low.position.y, 0.0f, 0.05f);
    EXPECT_NEAR(high.position.y, 2.0f, 0.05f);
}

}  // namespace
}  // namespace platform
