/*
 * Checks how a citizen turns to face the partner it is engaged with, and when it counts as face to
 * face. The fixture places two citizens with their routines stopped, runs one frame and engages
 * them; most tests then call a single orientation step directly, while the last two let the world
 * run so that root motion takes part. Outcomes are read from the controller's speed, its
 * "frente_a_frente" flag and step triggers, and the body's yaw.
 */
#include "crowd/locomotion/look_at.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/rigidbody.hpp"
#include "tests/crowd/locomotion/link_test_support.hpp"

namespace crowd {
namespace {

using platform::Vector3;

class LookAtTest : public link_test::LinkScene {
  protected:
    // A citizen at the origin facing +z (yaw 0) and a partner placed and turned as asked,
    // without heartbeats; after the first frame they are engaged with each other.
    void pair(const Vector3& partnerAt, float partnerYaw, float ownYaw = 0.0f) {
        // The frame in the middle lets each citizen's look-at find its citizen and controller
        // before a test calls it directly. Engaging comes after that frame because the facing step
        // acts only on an engaged pair; done earlier, it could change yaw, speed or flags before
        // the test begins.
        a = &addCitizen("A", {0, 0, 0}, ownYaw);
        b = &addCitizen("B", partnerAt, partnerYaw);
        quiet(*a);
        quiet(*b);
        world.step();
        engage(*a, *b);
    }

    // Not owned: the world holds both objects, and each call of pair() points these at a new
    // couple.
    GajoCitizen* a = nullptr;
    GajoCitizen* b = nullptr;
};

// Equality on the constraints means that the rotation freeze is replaced and not merely joined by
// the height freeze, which leaves the body free to turn.
TEST_F(LookAtTest, FirstFrameHoldsOnlyTheHeightAndFindsCitizenAndController) {
    GajoCitizen& g = addCitizen("A", {0, 0, 0});
    auto* body = g.getComponent<platform::Rigidbody>();
    ASSERT_EQ(body->constraints(), platform::RigidbodyConstraints::FreezeRotationY);
    world.step();
    EXPECT_EQ(body->constraints(), platform::RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(facing(g).gajo.get(), &g);
    EXPECT_EQ(facing(g).anim.get(), &controller(g));
}

// One row of the table: where the partner stands and how both are turned, then what one
// orientation step must leave behind. The citizen under test stands at the origin in every row.
struct OrientationCase {
    const char* what;
    Vector3 partnerAt;
    float partnerYaw;
    float ownYaw;
    float dot;  // dotOrientacoes
    float speed;
    bool rotating;
    bool faceToFace;
};

// d = dot(own forward, own position - partner position), and the 999 rule for a partner
// that turns away from a citizen facing it.
const OrientationCase kOrientation[] = {
    {"partner behind", {0, 0, -2}, 0.0f, 0.0f, 2.0f, 2.5f, true, false},
    {"partner beside", {2, 0, 0}, 0.0f, 0.0f, 0.0f, 1.25f, true, false},
    {"half a metre ahead", {0, 0, 0.5f}, 180.0f, 0.0f, -0.5f, 1.25f, true, false},
    {"d just above -0.925", {0, 0, 0.92f}, 180.0f, 0.0f, -0.92f, 1.25f, true, false},
    {"one metre apart, face to face", {0, 0, 1}, 180.0f, 0.0f, -1.0f, 1.05f, true, false},
    {"one and a half apart", {0, 0, 1.5f}, 180.0f, 0.0f, -1.5f, 1.0f, false, true},
    {"partner ahead facing the same way", {0, 0, 2}, 0.0f, 0.0f, -2.0f, 1.0f, false, true},
    {"partner turns away", {0, 0, 2}, 0.0f, 45.0f, 999.0f, 2.5f, true, false},
};

// With the partner at (0, 0, -2), own minus partner position is (0, 0, 2), and its dot with
// forward (0, 0, 1) gives 2. In the last row the plain product would be about -1.41, yet 999 is
// expected, with the same speed as for a partner behind.
TEST_F(LookAtTest, OrientationTable) {
    for (const OrientationCase& c : kOrientation) {
        SCOPED_TRACE(c.what);
        pair(c.partnerAt, c.partnerYaw, c.ownYaw);
        LookAt& look = facing(*a);
        platform::Animator& anim = controller(*a);
        look.determinesOrientation();
        // 999 is a marker and not a computed product, so it must match exactly; the other values
        // carry rounding.
        if (c.dot == 999.0f)
            EXPECT_EQ(look.dotOrientacoes, 999.0f);
        else
            EXPECT_NEAR(look.dotOrientacoes, c.dot, 1e-5f);
        EXPECT_FLOAT_EQ(anim.speed(), c.speed);
        EXPECT_EQ(look.isRotating, c.rotating);
        EXPECT_EQ(anim.getBool("frente_a_frente"), c.faceToFace);
        // Each row puts its citizen at the origin, so the old couple must be gone before the next
        // one is placed.
        world.destroy(a->gameObject());
        world.destroy(b->gameObject());
        world.step();
    }
}

TEST_F(LookAtTest, OnceFaceToFaceAnyOrientationKeepsSpeedOneAndStopsTurning) {
    pair({0, 0, -2}, 0.0f);  // partner behind: d = 2
    platform::Animator& anim = controller(*a);
    // Without the flag this placement gives speed 2.5 and turning on, as in the table's first row.
    // Both are preset to those values so that the checks show them being overwritten.
    anim.setBool("frente_a_frente", true);
    facing(*a).isRotating = true;
    anim.setSpeed(2.5f);
    facing(*a).determinesOrientation();
    EXPECT_FLOAT_EQ(facing(*a).dotOrientacoes, 2.0f);
    EXPECT_FLOAT_EQ(anim.speed(), 1.0f);
    EXPECT_FALSE(facing(*a).isRotating);
    EXPECT_TRUE(anim.getBool("frente_a_frente"));
}

TEST_F(LookAtTest, FacingStepTurnsTowardThePartnerWithTurningSteps) {
    pair({2, 0, 0}, 0.0f);  // partner on the right
    facing(*a).rotateBodyToPartner();
    EXPECT_TRUE(facing(*a).isRotating);
    EXPECT_TRUE(controller(*a).getBool("step_right"));
    EXPECT_FALSE(controller(*a).getBool("step_left"));

    // The partner on the left asks for the other step.
    controller(*a).resetTrigger("step_right");
    // d is 0 with the partner at either side, so d alone cannot pick the step; only the side
    // differs between the two halves.
    b->transform().setPosition({-2, 0, 0});
    facing(*a).rotateBodyToPartner();
    EXPECT_TRUE(controller(*a).getBool("step_left"));
}

TEST_F(LookAtTest, FacingStepNeedsAPartnerAndAnEngagedHandler) {
    pair({2, 0, 0}, 0.0f);
    handler(*a).isInteracting = false;
    facing(*a).rotateBodyToPartner();
    EXPECT_FALSE(facing(*a).isRotating);
    EXPECT_FALSE(controller(*a).getBool("step_right"));

    // The handler is engaged again, so that the missing partner is the only reason left for not
    // turning.
    handler(*a).isInteracting = true;
    handler(*a).interactingPartner(nullptr);
    facing(*a).rotateBodyToPartner();
    EXPECT_FALSE(facing(*a).isRotating);
    EXPECT_FALSE(controller(*a).getBool("step_right"));
}

TEST_F(LookAtTest, FaceToFaceFacingStepSetsSpeedOneAndSnaps) {
    // Own minus partner position is (-0.3, 0, -2), so d is -2. The single call below has to set
    // the flag and snap too: the yaw ends at atan2(0.3, 2), about 8.5 degrees.
    pair({0.3f, 0, 2}, 180.0f);  // roughly facing, d about -2: face to face at once
    platform::Animator& anim = controller(*a);
    anim.setSpeed(1.25f);
    facing(*a).rotateBodyToPartner();
    EXPECT_TRUE(anim.getBool("frente_a_frente"));
    EXPECT_FALSE(facing(*a).isRotating);
    EXPECT_FLOAT_EQ(anim.speed(), 1.0f);
    EXPECT_FALSE(anim.getBool("step_right"));
    EXPECT_FALSE(anim.getBool("step_left"));
    // |d| > 0.25: turned at once to look at the partner.
    EXPECT_NEAR(yaw(*a), std::atan2(0.3f, 2.0f) * platform::Mathf::Rad2Deg, 1e-3f);
}

TEST_F(LookAtTest, SnapTurnsAtOnceOutsideTheNarrowBandAndSlowlyInsideIt) {
    // A long frame makes the slow turn measurable: 0.5 degrees a second over 0.3 s is 0.15 degrees
    // a call, far above the tolerance.
    world.setFrameStep(0.3f);
    pair({2, 0, 2}, 0.0f);  // 45 degrees to the right
    controller(*a).setBool("frente_a_frente", true);
    LookAt& look = facing(*a);

    look.snapToInteractor(0.1f);  // inside [-0.25, 0.25]: 0.5 degrees a second
    EXPECT_NEAR(yaw(*a), 0.5f * 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(look.speed, 0.5f);
    EXPECT_EQ(look.targetDir, Vector3(2, 0, 2));
    // The bound itself still counts as inside, so this adds a second slow step, to 0.3 degrees in
    // all.
    look.snapToInteractor(-0.25f);
    EXPECT_NEAR(yaw(*a), 2 * 0.5f * 0.3f, 1e-3f);

    look.snapToInteractor(0.26f);
    EXPECT_NEAR(yaw(*a), 45.0f, 1e-3f);
    // Turned back to yaw 0, or the next snap would pass without doing anything.
    a->transform().setRotation(platform::Quaternion::identity());
    look.snapToInteractor(999.0f);  // the partner turning away
    EXPECT_NEAR(yaw(*a), 45.0f, 1e-3f);
}

TEST_F(LookAtTest, SnapDoesNothingBeforeFaceToFaceOrWithThePartnerStraightAbove) {
    pair({2, 0, 2}, 0.0f);
    LookAt& look = facing(*a);
    look.snapToInteractor(999.0f);
    EXPECT_NEAR(yaw(*a), 0.0f, 1e-4f);

    controller(*a).setBool("frente_a_frente", true);
    // With the partner overhead the horizontal direction is zero and gives no heading. Both the
    // instant and the slow branch must then leave the rotation exactly as it was.
    b->transform().setPosition({0, 3, 0});
    look.snapToInteractor(999.0f);
    look.snapToInteractor(0.0f);
    EXPECT_EQ(a->transform().rotation(), platform::Quaternion::identity());
    EXPECT_EQ(look.targetDir, Vector3::zero());
}

TEST_F(LookAtTest, WhileTurningInALinkTheBodyTakesTheRootMotionUntilFaceToFace) {
    pair({0, 0, -1.2f}, 0.0f);  // partner behind, within the break-off distance
    // The citizens' upkeep runs the facing step every frame.
    world.runFrames(6);
    EXPECT_TRUE(facing(*a).isRotating);
    // The absolute value accepts a turn to either side; below, it also covers a half turn read as
    // +180 or -180.
    EXPECT_GT(std::abs(yaw(*a)), 10.0f) << "the turning steps turned the body";

    world.runFor(1.5);
    EXPECT_TRUE(controller(*a).getBool("frente_a_frente"));
    EXPECT_FALSE(facing(*a).isRotating);
    EXPECT_NEAR(std::abs(yaw(*a)), 180.0f, 0.5f) << "snapped to look at the partner";
    EXPECT_NEAR(a->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(handler(*a).isInteracting) << "still linked";
}

TEST_F(LookAtTest, NotTurningOrNotInALinkTheBodyIgnoresTheRootMotion) {
    pair({0, 0, 1.2f}, 180.0f);  // face to face: no more turning
    world.step();
    ASSERT_TRUE(controller(*a).getBool("frente_a_frente"));
    // The step is triggered by hand, so the animation has a turn to offer and the body must refuse
    // it.
    controller(*a).setTrigger("step_right");
    world.runFrames(30);
    EXPECT_NEAR(yaw(*a), 0.0f, 1e-3f);

    // Now the other condition is taken away: turning is switched on, but there is no link.
    handler(*a).isInteracting = false;
    handler(*a).interactingPartner(nullptr);
    controller(*a).setTrigger("step_right");
    facing(*a).isRotating = true;
    world.runFrames(30);
    EXPECT_NEAR(yaw(*a), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace crowd
