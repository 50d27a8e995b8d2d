/*
 * Poses a body with BodyPosture and checks where its feet, joints, hands and head end up when
 * walking, standing, gesturing and shambling. The tests write the posture's public fields, then
 * read ankle() for where the walk wants a foot and parts() for how the body gets there. A point of
 * the body as built, passed through a part's apply(), gives where that part carries it, so two
 * parts can be compared at the joint they share. The tests have no state in common, only the
 * constants and helpers at the top.
 */
#include "crowd/locomotion/body_posture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/models/person_body.hpp"

namespace crowd {
namespace {

using Gesture = BodyPosture::Gesture;
using platform::PersonBody;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
// Indices into parts(), left first and right second, hence the left ? 0 : 1 at each use. They must
// follow the order in which parts() returns the body, as must the bare 0, 1 and 2 used below for
// hips, chest and head.
constexpr std::size_t kThigh[2] = {5, 6};
constexpr std::size_t kShin[2] = {7, 8};
constexpr std::size_t kArm[2] = {3, 4};

// Rest points are in the space of the body as built: left is negative x and forward is positive z.
Vector3 ankleRest(bool left) { return {left ? -PersonBody::HipWidth : PersonBody::HipWidth, PersonBody::AnkleHeight, 0}; }
Vector3 handRest(bool left) { return {left ? -PersonBody::ShoulderWidth : PersonBody::ShoulderWidth, 0.84f, 0}; }

// The tolerance holds for each axis by itself, not for the distance between the points.
void expectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The step length comes from the speed, and the phase keeps its default until a test sets or
// advances it.
BodyPosture walking(float speed, float headingX, float headingZ) {
    BodyPosture p;
    p.stride = 1.0f;
    p.stepLength = BodyPosture::stepFor(speed);
    p.headingX = headingX;
    p.headingZ = headingZ;
    return p;
}

// The heading must have length 1, as 0.6 and 0.8 do (0.36 + 0.64), because the planted-foot test
// multiplies it by the distance covered.
struct Walk {
    float speed;
    float headingX;
    float headingZ;
};

// Walks the body at a steady speed for two cycles: while a foot is planted, it stays where
// it was put on the ground, forward, back and sideways.
TEST(BodyPostureTest, APlantedFootStaysPutAsTheBodyWalksOverIt) {
    for (const Walk& w : {Walk{0.5f, 0, 1}, Walk{1.0f, 0, 1}, Walk{1.4f, 0, 1}, Walk{2.5f, 0, 1},
                          Walk{0.7f, 0, -1}, Walk{0.9f, 1, 0}, Walk{1.2f, 0.6f, 0.8f}}) {
        BodyPosture p = walking(w.speed, w.headingX, w.headingZ);
        const Vector3 way{w.headingX, 0, w.headingZ};
        Vector3 body = Vector3::zero();
        Vector3 planted;
        bool wasPlanted = false;
        float worst = 0.0f;
        int plantedFrames = 0;
        for (int frame = 0; frame < 400; ++frame) {
            // The left foot is on the ground for the first half of the cycle.
            const bool isPlanted = p.phase < 0.5f;
            // ankle() is relative to the body, so the body's position is added to get the spot on
            // the ground.
            const Vector3 foot = body + p.ankle(true);
            // The foot is compared with where it landed, not with the frame before, so a slow
            // slide adds up instead of hiding in small steps. The landing frame itself only
            // records the spot.
            if (isPlanted && wasPlanted) {
                worst = std::max(worst, Vector3::distance(foot, planted));
                ++plantedFrames;
            }
            if (isPlanted && !wasPlanted) planted = foot;
            wasPlanted = isPlanted;
            const float distance = w.speed * kFrame;
            body = body + way * distance;
            // Phase and body advance by the same distance; if they differed, the foot would slide.
            p.phase += BodyPosture::phaseFor(distance, p.stepLength);
            // Keeps the phase in 0 to 1, so 1.02 becomes 0.02; otherwise the foot would never
            // count as planted again after the first cycle.
            p.phase -= std::floor(p.phase);
        }
        // With no frames compared, worst would stay 0 and the next check would pass without
        // testing anything.
        EXPECT_GT(plantedFrames, 20) << "speed " << w.speed;
        EXPECT_LT(worst, 1e-4f) << "speed " << w.speed << " heading " << w.headingX << ","
                                << w.headingZ;
    }
}

// At every point of the cycle the legs hang together: the thigh ends at the knee the shin
// turns about, the shin ends on the ankle the walk asks for, and no bone stretches.
TEST(BodyPostureTest, LegsReachTheirFeetThroughTheKneesAllRoundTheCycle) {
    for (const Walk& w : {Walk{1.4f, 0, 1}, Walk{2.5f, 0, 1}, Walk{0.9f, 1, 0}}) {
        BodyPosture p = walking(w.speed, w.headingX, w.headingZ);
        p.lift = 0.12f;
        for (int i = 0; i < 20; ++i) {
            p.phase = static_cast<float>(i) / 20.0f;
            const auto parts = p.parts();
            for (bool left : {true, false}) {
                const std::string where = "phase " + std::to_string(p.phase) + (left ? " left" : " right");
                const auto& thigh = parts[kThigh[left ? 0 : 1]];
                const auto& shin = parts[kShin[left ? 0 : 1]];
                expectNear(thigh.apply(PersonBody::knee(left)), shin.apply(PersonBody::knee(left)),
                           1e-4f, where + " knee");
                // ankle() is the target and the shin shows what the leg reached, with a looser
                // tolerance than at the knee.
                expectNear(shin.apply(ankleRest(left)), p.ankle(left), 1e-3f, where + " ankle");
                const float thighLength =
                    Vector3::distance(thigh.apply(PersonBody::hip(left)), thigh.apply(PersonBody::knee(left)));
                EXPECT_NEAR(thighLength, PersonBody::ThighLength, 1e-4f) << where;
                // Knees bend forward, never back.
                const Vector3 hip = thigh.apply(PersonBody::hip(left));
                const Vector3 knee = thigh.apply(PersonBody::knee(left));
                const Vector3 ankle = shin.apply(ankleRest(left));
                // With the knee ahead of the line from hip to ankle, x is positive: thigh (0, -1,
                // 0.2) and shin (0, -1, -0.2) give 0.2 + 0.2 = 0.4. A straight leg gives 0, hence
                // the small negative allowance.
                const Vector3 across = Vector3::cross(knee - hip, ankle - knee);
                EXPECT_GE(across.x, -1e-5f) << where << " bends the knee backwards";
            }
            // The upper body rides on the hips.
            expectNear(parts[1].apply(PersonBody::Waist), parts[0].apply(PersonBody::Waist), 1e-4f, "waist");
            expectNear(parts[2].apply(PersonBody::Neck), parts[1].apply(PersonBody::Neck), 1e-4f, "neck");
            for (bool left : {true, false})
                expectNear(parts[kArm[left ? 0 : 1]].apply(PersonBody::shoulder(left)),
                           parts[1].apply(PersonBody::shoulder(left)), 1e-4f, "shoulder");
        }
    }
}

// Standing, the body is as built but for knees a little soft: nothing turns more than a
// few degrees or moves more than a couple of centimetres, and the feet are where they were.
TEST(BodyPostureTest, StandingStillIsTheBodyAsBuiltWithSoftKnees) {
    const BodyPosture p;
    for (const auto& part : p.parts()) {
        EXPECT_LT(platform::Quaternion::angle(part.rotation, platform::Quaternion::identity()), 12.0f)
            << part.part;
        EXPECT_LT(part.offset.magnitude(), 0.02f) << part.part;
    }
    for (bool left : {true, false}) {
        // The target must match the rest ankle almost exactly; the foot carried by the softly bent
        // leg gets a wider margin.
        expectNear(p.ankle(left), ankleRest(left), 1e-6f, "ankle");
        expectNear(p.parts()[kShin[left ? 0 : 1]].apply(ankleRest(left)), ankleRest(left), 1e-3f,
                   "foot on the ground");
    }
}

// Where the right hand, the left hand and the top of the head go for each gesture, against
// the body as built (hands at 0.84 by the hips, the head's top at 1.77).
TEST(BodyPostureTest, GesturesPutHandsAndHeadWhereTheyShow) {
    struct Case {
        Gesture gesture;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        bool (*holds)(const Vector3& right, const Vector3& left, const Vector3& headTop);
    };
    // Each row gives bounds, not exact points. Wave, for example, wants the right hand above 1.75,
    // near the top of the head, while the left stays below 1.0. A negative head z means it tips
    // back, as in Recoil, and a positive one forward, as in Slump.
    const Case cases[] = {
        {Gesture::Wave, [](const Vector3& r, const Vector3& l, const Vector3&) { return r.y > 1.75f && l.y < 1.0f; }},
        {Gesture::Handshake, [](const Vector3& r, const Vector3& l, const Vector3&) { return r.z > 0.35f && l.z < 0.2f; }},
        {Gesture::Embrace, [](const Vector3& r, const Vector3& l, const Vector3&) { return r.z > 0.45f && l.z > 0.45f; }},
        {Gesture::Cheer, [](const Vector3& r, const Vector3& l, const Vector3&) { return r.y > 1.8f && l.y > 1.8f; }},
        {Gesture::Punch, [](const Vector3& r, const Vector3&, const Vector3&) { return r.z > 0.5f && r.y > 1.2f; }},
        {Gesture::Recoil, [](const Vector3& r, const Vector3& l, const Vector3& h) { return r.y > 1.3f && l.y > 1.3f && h.z < 0.0f; }},
        {Gesture::Slump, [](const Vector3& r, const Vector3&, const Vector3& h) { return h.z > 0.2f && r.y < 1.0f; }},
        {Gesture::Hand, [](const Vector3& r, const Vector3& l, const Vector3&) { return r.z > 0.35f && l.z > 0.35f && r.y < 1.3f; }},
        {Gesture::Work, [](const Vector3& r, const Vector3& l, const Vector3&) { return r.z > 0.3f && l.z > 0.3f; }},
        {Gesture::Talk, [](const Vector3& r, const Vector3& l, const Vector3&) { return r.z > 0.15f && r.z > l.z; }},
    };
    for (const Case& c : cases) {
        BodyPosture p;
        p.gesture = c.gesture;
        // Gestures are read at this one moment, so a change to their timing can break the bounds
        // above.
        p.gestureTime = 0.4f;
        const auto parts = p.parts();
        const Vector3 right = parts[kArm[1]].apply(handRest(false));
        const Vector3 left = parts[kArm[0]].apply(handRest(true));
        const Vector3 headTop = parts[2].apply({0, 1.77f, 0});
        EXPECT_TRUE(c.holds(right, left, headTop))
            << BodyPosture::gestureName(c.gesture) << ": right hand " << right.x << "," << right.y << ","
            << right.z << " left hand " << left.x << "," << left.y << "," << left.z << " head "
            << headTop.z;
    }
}

// Compares two walks that differ only in shamble, at the same 20 phases, by the highest point the
// left ankle reaches.
TEST(BodyPostureTest, AZombieShamblesWithArmsOutAndFeetDragged) {
    BodyPosture person = walking(0.8f, 0, 1);
    BodyPosture zombie = person;
    zombie.shamble = 1.0f;
    float personLift = 0.0f;
    float zombieLift = 0.0f;
    for (int i = 0; i < 20; ++i) {
        person.phase = zombie.phase = static_cast<float>(i) / 20.0f;
        personLift = std::max(personLift, person.ankle(true).y);
        zombieLift = std::max(zombieLift, zombie.ankle(true).y);
        const auto parts = zombie.parts();
        // Checked at every sampled phase, so no arm swing may bring a hand back towards the body.
        EXPECT_GT(parts[kArm[0]].apply(handRest(true)).z, 0.4f);
        EXPECT_GT(parts[kArm[1]].apply(handRest(false)).z, 0.4f);
    }
    // The rest height is taken off first, or it would swamp the difference. If the person's ankle
    // rises 0.10, the zombie's must rise less than 0.05.
    EXPECT_LT(zombieLift - PersonBody::AnkleHeight, 0.5f * (personLift - PersonBody::AnkleHeight));
}

TEST(BodyPostureTest, ArmsSwingAgainstTheLegs) {
    BodyPosture p = walking(1.4f, 0, 1);
    p.phase = 0.0f;  // the left foot out front
    const auto parts = p.parts();
    EXPECT_GT(p.ankle(true).z, 0.2f);
    // Hands rest at z 0, so the sign alone tells which way an arm has swung.
    EXPECT_LT(parts[kArm[0]].apply(handRest(true)).z, -0.1f) << "the left hand back";
    EXPECT_GT(parts[kArm[1]].apply(handRest(false)).z, 0.1f) << "the right hand forward";
}

}  // namespace
}  // namespace crowd
