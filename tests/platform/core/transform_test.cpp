/*
 * Pins down the conventions of Transform, Quaternion, Vector3 and Mathf with hand-worked values:
 * which way a positive yaw turns, the order in which Euler angles are applied, and what
 * reparenting keeps. Code that places or turns objects depends on these signs and orders. Vectors
 * are compared with a small tolerance because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {
void expectNear(const Vector3& a, const Vector3& b) {
    EXPECT_TRUE(Vector3::approximately(a, b, 1e-4f)) << a.toString() << " vs " << b.toString();
}
}  // namespace

using TransformTest = testing_support::WorldTest;

TEST_F(TransformTest, YawTurnsForwardTowardsRight) {
    auto& o = world.createGameObject();
    o.transform().setEulerAngles({0, 90, 0});
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().right(), {0, 0, -1});
    expectNear(o.transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripInTheEnginesOrder) {
    struct Case {
        Vector3 euler;
    } cases[] = {{{0, 0, 0}}, {{10, 20, 30}}, {{0, 270, 0}}, {{350, 45, 5}}, {{30, 200, 340}}};
    for (const auto& c : cases) {
        // The rotations are compared, not the angles, because different Euler triples can describe
        // the same rotation.
        Quaternion q = Quaternion::euler(c.euler);
        Quaternion back = Quaternion::euler(q.eulerAngles());
        EXPECT_LT(Quaternion::angle(q, back), 0.01f) << c.euler.toString();
    }
    // z first, then x, then y
    Quaternion q = Quaternion::euler(90, 90, 0);
    // Pitch first takes forward (0, 0, 1) to (0, -1, 0), which the yaw about y then leaves alone.
    // With the yaw first the result would be (1, 0, 0).
    expectNear(q * Vector3::forward(), {0, -1, 0});
    expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
}

TEST_F(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    auto& parent = world.createGameObject("p");
    auto& child = world.createGameObject("c");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setPosition({10, 0, 2});
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {10, 0, 2});
    // The child is (0, 0, 2) away from the parent in world space. The parent's right axis points
    // to (0, 0, -1), so that is -2 along it, and the scale of 2 halves it to -1.
    expectNear(child.transform().localPosition(), {-1, 0, 0});
    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {0, 0, 2});
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {0, 0, 2});
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(TransformTest, ReparentingIntoOwnSubtreeIsRefused) {
    auto& a = world.createGameObject("a");
    auto& b = world.createGameObject("b");
    b.transform().setParent(&a.transform());
    // This would close a loop of parents, so the call changes nothing and a stays a root.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, VectorAngles) {
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::signedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::signedAngle({0, 0, 1}, {-1, 0, 0}, Vector3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Mathf::deltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_EQ(Mathf::round(2.5f), 2.0f);  // half to even
    EXPECT_EQ(Mathf::round(3.5f), 4.0f);
    // The direction has length √2, so lookRotation has to cope with input that is not normalized.
    Quaternion look = Quaternion::lookRotation({1, 0, 1});
    expectNear(look * Vector3::forward(), Vector3(1, 0, 1).normalized());
}
