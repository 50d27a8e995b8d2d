/*
 * Works out where each part of an adult body goes for one frame, from the fields of the posture
 * alone. The caller moves phase on with stepFor() and phaseFor(), and parts() does the rest:
 * ankle() places both feet, the hips sink towards them, gestureArms() and the walk set the arms
 * and the lean, and each leg is then bent at the knee to meet its foot. Angles are in degrees, and
 * a part's offset is how far its joint moved from its place in the model.
 */
#include "crowd/locomotion/body_posture.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.hpp"
#include "platform/models/person_body.hpp"

namespace crowd {

using platform::PersonBody;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr float kTwoPi = 2.0f * platform::Mathf::PI;
// The legs never quite straighten, so that a knee always knows which way it bends.
constexpr float kReach = 0.9995f * (PersonBody::ThighLength + PersonBody::ShinLength);

// Rounding down rather than towards zero wraps a negative phase too: -0.25 gives 0.75.
float wrap(float phase) { return phase - std::floor(phase); }

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

Quaternion aboutX(float degrees) { return Quaternion::angleAxis(degrees, Vector3::right()); }
Quaternion aboutZ(float degrees) { return Quaternion::angleAxis(degrees, Vector3{0, 0, 1}); }

// A limb's turn that points its length (built hanging down) along `down` and keeps its
// front as near the body's front as it can.
Quaternion limbAlong(const Vector3& down) {
    const Vector3 up = (down * -1.0f).normalized();
    Vector3 front = Vector3::forward() - up * Vector3::dot(Vector3::forward(), up);
    // A limb pointing straight ahead or back leaves nothing of forward to project. Its front is
    // then up when it points ahead and down when it points back, where a limb swung from hanging
    // would have it.
    if (front.sqrMagnitude() < 1e-6f) front = Vector3::up() * (up.z > 0 ? -1.0f : 1.0f);
    return Quaternion::lookRotation(front.normalized(), up);
}

// An arm's turn: forward (negative) or back about the shoulder's x axis, then out to its
// side (positive) about the body's z axis.
Quaternion arm(bool left, float forwardDegrees, float outDegrees) {
    // The right factor applies first, so the arm swings before it goes out. The sign flips for the
    // left arm because out is towards -x there.
    return aboutZ(left ? -outDegrees : outDegrees) * aboutX(forwardDegrees);
}

struct Arms {
    float leftForward = 0.0f, leftOut = 4.0f, rightForward = 0.0f, rightOut = 4.0f;
    float lean = 0.0f;  // the upper body, degrees forward
    float nod = 0.0f;   // the head, degrees down
    float tilt = 0.0f;  // the head, degrees to the side
};

// Angles that a case leaves alone keep their defaults, with the arms hanging 4 degrees out.
Arms gestureArms(BodyPosture::Gesture g, float t) {
    using G = BodyPosture::Gesture;
    const float wave = std::sin(kTwoPi * t);
    Arms a;
    switch (g) {
        case G::None: break;
        case G::Talk:
            a.rightForward = -35.0f + 12.0f * std::sin(kTwoPi * 0.8f * t);
            a.leftForward = -12.0f;
            a.nod = 4.0f * std::sin(kTwoPi * 0.5f * t);
            break;
        case G::Wave:
            a.rightOut = 150.0f + 18.0f * std::sin(kTwoPi * 2.0f * t);
            a.nod = -5.0f;
            break;
        case G::Handshake:
            a.rightForward = -55.0f + 6.0f * std::sin(kTwoPi * 2.0f * t);
            a.rightOut = 8.0f;
            a.lean = 8.0f;
            a.nod = 10.0f;
            break;
        case G::Embrace:
            a.leftForward = a.rightForward = -80.0f;
            a.leftOut = a.rightOut = 22.0f + 6.0f * wave;
            a.lean = 6.0f;
            break;
        case G::Cheer:
            a.leftOut = a.rightOut = 160.0f + 10.0f * std::sin(kTwoPi * 2.0f * t);
            a.nod = -12.0f;
            break;
        case G::Slump:
            a.leftOut = a.rightOut = 2.0f;
            a.lean = 14.0f;
            a.nod = 28.0f;
            break;
        case G::Punch:
            // Only the positive half of the sine counts, so the arm goes from -85 to -95 degrees
            // and back, then rests for the other half of each 2/3 second.
            a.rightForward = -85.0f - 10.0f * std::max(0.0f, std::sin(kTwoPi * 1.5f * t));
            a.rightOut = 6.0f - 6.0f * std::max(0.0f, std::sin(kTwoPi * 1.5f * t));
            a.leftForward = -65.0f;
            a.leftOut = 12.0f;
            a.lean = 12.0f;
            break;
        case G::Recoil:
            a.leftForward = a.rightForward = -105.0f;
            a.leftOut = a.rightOut = 14.0f;
            a.lean = -12.0f;
            a.nod = -8.0f;
            break;
        case G::Hand:
            a.leftForward = a.rightForward = -50.0f + 5.0f * wave;
            a.leftOut = a.rightOut = 6.0f;
            a.lean = 5.0f;
            break;
        case G::Work: {
            // Squaring makes both halves of the sine a stroke, from -35 to -90 degrees and back,
            // 1.2 times a second.
            const float beat = std::sin(platform::Mathf::PI * 1.2f * t);
            a.leftForward = a.rightForward = -35.0f - 55.0f * beat * beat;
            a.leftOut = a.rightOut = 8.0f;
            a.lean = 22.0f;
            a.nod = 15.0f;
            break;
        }
    }
    return a;
}

}  // namespace

std::string_view BodyPosture::gestureName(Gesture gesture) {
    switch (gesture) {
        case Gesture::None: return "none";
        case Gesture::Talk: return "talk";
        case Gesture::Wave: return "wave";
        case Gesture::Handshake: return "handshake";
        case Gesture::Embrace: return "embrace";
        case Gesture::Cheer: return "cheer";
        case Gesture::Slump: return "slump";
        case Gesture::Punch: return "punch";
        case Gesture::Recoil: return "recoil";
        case Gesture::Hand: return "hand";
        case Gesture::Work: return "work";
    }
    return "";
}

float BodyPosture::stepFor(float speed) {
    // Reaches its limit of 0.8 m at about 1.67 m/s; beyond that only the pace of the cycle rises.
    return std::clamp(0.3f + 0.3f * std::abs(speed), 0.3f, 0.8f);
}

// At 1 m/s the step is 0.6 m, so a full cycle takes 1.2 m and 0.3 m moves the phase by 0.25. A
// step length of zero moves nothing.
float BodyPosture::phaseFor(float distance, float stepLength) {
    // A cycle is two steps; a planted foot travels one step length back in half a cycle.
    return stepLength > 0.0f ? distance / (2.0f * stepLength) : 0.0f;
}

Vector3 BodyPosture::ankle(bool left) const {
    const float q = wrap(phase + (left ? 0.0f : 0.5f));
    const float half = 0.5f * stepLength * stride;
    float along = 0.0f;
    float up = 0.0f;
    if (q < 0.5f) {
        along = half * (1.0f - 4.0f * q);  // planted: from the front foot to the back
    } else {
        const float u = (q - 0.5f) * 2.0f;
        // Picks up at -half, where the planted part ends, and comes down at +half, where it
        // begins, so the foot does not jump.
        along = -half + 2.0f * half * smooth(u);
        up = lift * stride * (1.0f - 0.7f * shamble) * std::sin(platform::Mathf::PI * u);
    }
    const Vector3 rest{left ? -PersonBody::HipWidth : PersonBody::HipWidth,
                       PersonBody::AnkleHeight, 0.0f};
    return rest + Vector3{headingX * along, up, headingZ * along};
}

std::array<BodyPosture::PartPose, 9> BodyPosture::parts() const {
    const Vector3 ankles[2] = {ankle(true), ankle(false)};
    // The hips sink just enough for both legs to reach their feet.
    float drop = 0.0f;
    for (bool left : {true, false}) {
        const Vector3& a = ankles[left ? 0 : 1];
        const Vector3 hip = PersonBody::hip(left);
        const float flat = std::hypot(a.x - hip.x, a.z - hip.z);
        const float reachable = std::sqrt(std::max(kReach * kReach - flat * flat, 0.0f));
        // The leg that needs more decides; starting from 0, the hips never rise.
        drop = std::max(drop, PersonBody::HipHeight - a.y - reachable);
    }
    const Vector3 sink{0.0f, -drop, 0.0f};

    Arms arms = gestureArms(gesture, gestureTime);
    // Arms swing against the legs while walking; a zombie holds them out front.
    const float swing = 28.0f * stride * (1.0f - shamble) *
                        (stepLength > 0.0f ? (ankles[1].z - ankles[0].z) / stepLength : 0.0f);
    // A gesture takes over the arms and upper body entirely; the legs go on walking under it.
    if (gesture == Gesture::None) {
        // Positive is back: with the left foot ahead swing is negative, so the left arm goes back
        // and the right one forward.
        arms.leftForward += -swing;
        arms.rightForward += swing;
        const float sway = 8.0f * std::sin(kTwoPi * phase);
        arms.leftForward = arms.leftForward * (1.0f - shamble) + (-85.0f + sway) * shamble;
        arms.rightForward = arms.rightForward * (1.0f - shamble) + (-80.0f - sway) * shamble;
        arms.lean += 4.0f * stride + 12.0f * shamble;
        arms.nod += 18.0f * shamble;
        arms.tilt += 14.0f * shamble;
    }

    const Quaternion torsoTurn = aboutX(arms.lean);
    const Vector3 waist = PersonBody::Waist + sink;
    std::array<PartPose, 9> out{};
    out[0] = {PersonBody::Hips, PersonBody::Pelvis, Quaternion::identity(), sink};
    out[1] = {PersonBody::Torso, PersonBody::Waist, torsoTurn, sink};
    // The neck and shoulders ride on the leaning torso, so their rest places are turned about the
    // waist first.
    const Vector3 neck = waist + torsoTurn * (PersonBody::Neck - PersonBody::Waist);
    out[2] = {PersonBody::Head, PersonBody::Neck, torsoTurn * aboutZ(arms.tilt) * aboutX(arms.nod),
              neck - PersonBody::Neck};
    for (bool left : {true, false}) {
        const Vector3 rest = PersonBody::shoulder(left);
        const Vector3 shoulder = waist + torsoTurn * (rest - PersonBody::Waist);
        const Quaternion turn = left ? arm(true, arms.leftForward, arms.leftOut)
                                     : arm(false, arms.rightForward, arms.rightOut);
        out[left ? 3 : 4] = {left ? PersonBody::ArmLeft : PersonBody::ArmRight, rest,
                             torsoTurn * turn, shoulder - rest};
    }
    for (bool left : {true, false}) {
        const Vector3 hipRest = PersonBody::hip(left);
        const Vector3 hip = hipRest + sink;
        const Vector3 target = ankles[left ? 0 : 1];
        Vector3 reach = target - hip;
        // A target out of reach is pulled in to kReach, so the bones keep their length.
        const float length = std::min(reach.magnitude(), kReach);
        const Vector3 along = reach.sqrMagnitude() > 1e-8f ? reach.normalized() : Vector3::down();
        // The knee bends forward, in the plane of the leg and the body's front.
        Vector3 bend = Vector3::forward() - along * Vector3::dot(Vector3::forward(), along);
        bend = bend.sqrMagnitude() > 1e-6f ? bend.normalized() : Vector3::forward();
        const float thigh = PersonBody::ThighLength;
        const float shin = PersonBody::ShinLength;
        // The cosine rule: a is how far along the line from hip to ankle the knee sits, h how far
        // off it. With thigh and shin both 0.5 and length 0.8, a is 0.4 and h is 0.3.
        const float a = (thigh * thigh - shin * shin + length * length) / (2.0f * length);
        const float h = std::sqrt(std::max(thigh * thigh - a * a, 0.0f));
        const Vector3 knee = hip + along * a + bend * h;
        const Vector3 ankle = hip + along * length;
        out[left ? 5 : 6] = {left ? PersonBody::ThighLeft : PersonBody::ThighRight, hipRest,
                             limbAlong(knee - hip), sink};
        const Vector3 kneeRest = PersonBody::knee(left);
        // The shin turns about the bent knee, so its offset is the way the knee moved.
        out[left ? 7 : 8] = {left ? PersonBody::ShinLeft : PersonBody::ShinRight, kneeRest,
                             limbAlong(ankle - knee), knee - kneeRest};
    }
    return out;
}

}  // namespace crowd
