/*
 * Checks the geometry that MeshBuilder produces and the two places near it that hold models: the
 * library, which builds them on demand, and the pose component, which places their parts. Shapes
 * are judged by one helper that tests properties, such as outward normals and bounds, instead of
 * comparing vertices, with corner counts added where they are known. A built part can be merged
 * into another builder, which is how larger models are put together.
 */
#include "platform/render/mesh_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/model_library.hpp"
#include "platform/render/model_pose.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class MeshBuilderTest : public testing_support::WorldTest {};

// Every triangle's corners share a normal pointing away from the solid's middle (convex
// solids), and every corner lies on or within the given half extents.
void expectClosedConvex(const ModelPart& part, const Vector3& middle, const Vector3& half) {
    // Corners are stored three to a triangle without an index list, and the other arrays run in
    // parallel with positions. The loop below reads i to i + 2, so uneven sizes must stop here.
    ASSERT_EQ(part.positions.size() % 3, 0u);
    ASSERT_EQ(part.normals.size(), part.positions.size());
    ASSERT_EQ(part.colors.size(), part.positions.size());
    ASSERT_EQ(part.paints.size(), part.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); i += 3) {
        const Vector3 centre = (part.positions[i] + part.positions[i + 1] + part.positions[i + 2]) / 3.0f;
        // In a convex solid, the line from the middle to a triangle's centre leaves through that
        // face, so a negative dot product means the normal points inwards. The small margin allows
        // for rounding.
        EXPECT_GT(Vector3::dot(part.normals[i], centre - middle), -1e-4f) << "triangle " << i / 3;
        EXPECT_NEAR(part.normals[i].magnitude(), 1.0f, 1e-4f);
    }
    for (const Vector3& p : part.positions) {
        const Vector3 d = p - middle;
        EXPECT_LE(std::abs(d.x), half.x + 1e-4f);
        EXPECT_LE(std::abs(d.y), half.y + 1e-4f);
        EXPECT_LE(std::abs(d.z), half.z + 1e-4f);
    }
}

}  // namespace

TEST_F(MeshBuilderTest, SolidsFaceOutwardsAndStayInTheirBounds) {
    const Vector3 at{1, 2, 3};
    struct Case {
        const char* what;
        ModelPart part;
        Vector3 half;
        // Zero means the count is not checked, as for the sphere.
        std::size_t corners;
    };
    // Corners are triangles times three. The plain box has 6 x 2 = 12 triangles, so 36. The
    // bevelled one has 12 + 24 + 8 = 44, so 132. The cylinder has 32, four for each of its 8
    // segments, so 96.
    const Case cases[] = {
        {"box", MeshBuilder().box(at, {2, 1, 4}, {}).build(), {1, 0.5f, 2}, 36},
        // 6 faces, 12 cut edges and 8 corner triangles.
        {"bevelled box", MeshBuilder().box(at, {2, 1, 4}, {}, 0.1f).build(), {1, 0.5f, 2}, 132},
        {"cylinder", MeshBuilder().cylinder(at, 0.5f, 2.0f, {}, 8).build(), {0.5f, 1, 0.5f}, 96},
        {"sphere", MeshBuilder().sphere(at, {1, 2, 3}, {}, 8).build(), {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectClosedConvex(c.part, at, c.half);
        if (c.corners) {
            EXPECT_EQ(c.part.vertexCount(), c.corners);
        }
    }
    // A cone stands on its base up to its tip.
    const ModelPart cone = MeshBuilder().cone(at, 0.5f, 2.0f, {}, 6).build();
    // The position given is the base, not the centre, so the middle is moved up to a point inside
    // the cone. From there, 0.5 + 1.5 reaches the tip at height 2.
    expectClosedConvex(cone, at + Vector3{0, 0.5f, 0}, {0.5f, 1.5f, 0.5f});
}

TEST_F(MeshBuilderTest, AnExtrusionPushesItsOutlineAlongZAndMergesCarryColours) {
    const std::vector<Vector2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const MeshBuilder::Look red{Color::red(), Paint::Second};
    const ModelPart slab = MeshBuilder().extrusion(square, 0.5f, Vector3::zero(), red).build();
    // The depth of 0.5 is split evenly about the given centre, hence 0.25 each way.
    expectClosedConvex(slab, Vector3::zero(), {1, 1, 0.25f});
    // Each outline edge accounts for 12 corners, or four triangles: two for its side wall and one
    // in each end cap.
    EXPECT_EQ(slab.vertexCount(), 4u * 12u);
    for (Paint p : slab.paints) EXPECT_EQ(p, Paint::Second);

    // The slab is turned about its own origin first and then moved. The other way round, the turn
    // would swing it away from x = 5.
    const ModelPart moved =
        MeshBuilder("arm", {0, 1, 0}).merge(slab, {5, 0, 0}, Quaternion::euler(0, 90, 0)).build();
    EXPECT_EQ(moved.name, "arm");
    EXPECT_EQ(moved.pivot, (Vector3{0, 1, 0}));
    ASSERT_EQ(moved.vertexCount(), slab.vertexCount());
    EXPECT_EQ(moved.colors.front(), Color::red());
    // Turned a quarter about y: the slab's depth now runs along x, round x = 5.
    for (const Vector3& p : moved.positions) EXPECT_NEAR(std::abs(p.x - 5.0f), 0.25f, 0.76f);
}

TEST_F(MeshBuilderTest, TheLibraryBuildsAModelOnceAndForgetsEverythingOnReset) {
    int built = 0;
    // The builder keeps a reference to the local counter, so it must not run after this test ends;
    // the reset at the bottom drops it.
    ModelLibrary::add("Thing", [&built] {
        ++built;
        Model m;
        m.parts.push_back(MeshBuilder("body").box(Vector3::zero(), Vector3::one(), {}).build());
        return m;
    });
    EXPECT_TRUE(ModelLibrary::has("Thing"));
    EXPECT_EQ(built, 0);  // named only, until first asked for
    auto a = ModelLibrary::find("Thing");
    auto b = ModelLibrary::find("Thing");
    ASSERT_NE(a, nullptr);
    // Both calls return the same shared model, so a change made through one would be seen through
    // the other.
    EXPECT_EQ(a, b);
    EXPECT_EQ(built, 1);
    Vector3 centre, size;
    a->bounds(centre, size);
    EXPECT_EQ(size, Vector3::one());
    EXPECT_EQ(ModelLibrary::find("Other"), nullptr);
    ModelLibrary::resetClassWide();
    EXPECT_FALSE(ModelLibrary::has("Thing"));
}

TEST_F(MeshBuilderTest, APoseKeepsOneEntryAPart) {
    auto& o = world.createGameObject("Posed");
    auto& pose = o.addComponent<ModelPose>();
    pose.set("head", {0, 1, 0}, Quaternion::euler(10, 0, 0));
    // Setting a part again replaces its whole entry, pivot and offset included, instead of adding
    // a second one.
    pose.set("head", {0, 2, 0}, Quaternion::euler(20, 0, 0), {0, 0.5f, 0});
    ASSERT_EQ(pose.poses().size(), 1u);
    const auto* head = pose.find("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->pivot, (Vector3{0, 2, 0}));
    EXPECT_EQ(head->offset, (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(pose.find("tail"), nullptr);
}
