#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

// What a drawn person's body does in a frame, and the turn and move of each of its parts
// (platform::PersonBody's) that shows it. Pure arithmetic on the body of an adult; the
// caller scales joints and moves for a smaller body.
//
// The walk is a cycle of two steps: a foot planted on the ground moves back under the body
// exactly as fast as the body goes forward (so it does not slide), then swings forward,
// lifted. The legs reach their feet through the knees; the hips sink as the feet spread.
struct BodyPosture {
    // What the arms and the upper body do besides walking.
    enum class Gesture : std::uint8_t {
        None,
        Talk,       // standing in a link
        Wave,       // meeting someone known
        Handshake,  // meeting a stranger
        Embrace,    // courting
        Cheer,      // winning
        Slump,      // losing a courtship
        Punch,      // attacking, preying
        Recoil,     // losing a fight
        Hand,       // handing over in a trade
        Work,       // a worker producing
    };
    static std::string_view gestureName(Gesture gesture);

    // Walk cycle, 0 to 1: the left foot is planted in its first half, the right in its second.
    float phase = 0.0f;
    // Metres from one foot to the other at the widest, along the way of travel.
    float stepLength = 0.0f;
    // The way of travel in the body's own x-z plane (x right, z forward), unit length.
    float headingX = 0.0f;
    float headingZ = 1.0f;
    // 0 standing with the feet together, 1 walking.
    float stride = 0.0f;
    // How high a swinging foot is lifted at most, metres.
    float lift = 0.1f;
    // 0 a person, 1 a zombie's shamble (arms out front, head hung, feet dragged).
    float shamble = 0.0f;
    Gesture gesture = Gesture::None;
    // Seconds into the gesture.
    float gestureTime = 0.0f;

    // The step length for a walking speed in metres a second.
    static float stepFor(float speed);
    // How far the cycle goes for a distance walked with a step length.
    static float phaseFor(float distance, float stepLength);

    // Where an ankle is, in the body's own space.
    platform::Vector3 ankle(bool left) const;

    struct PartPose {
        std::string_view part;
        platform::Vector3 pivot;
        platform::Quaternion rotation = platform::Quaternion::identity();
        platform::Vector3 offset = platform::Vector3::zero();
        // Where a point of the part as built goes.
        platform::Vector3 apply(const platform::Vector3& point) const {
            return rotation * (point - pivot) + pivot + offset;
        }
    };
    // Every part of the body, in the models' order.
    std::array<PartPose, 9> parts() const;
};

}  // namespace crowd
