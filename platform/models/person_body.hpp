#pragma once

#include <array>
#include <string_view>

#include "platform/core/vector3.hpp"

namespace platform {

// The jointed body of the drawn people: its parts by name, and the joints they turn about,
// for a man 1.78 tall standing at the origin facing +z (a woman and a child are the same
// body scaled).
// Clothes take the colours of the material they are drawn with: the shirt its first paint,
// the trousers or skirt its second, the skin its third.
struct PersonBody {
    static constexpr std::string_view Hips = "hips";
    static constexpr std::string_view Torso = "torso";
    static constexpr std::string_view Head = "head";
    static constexpr std::string_view ArmLeft = "armLeft";
    static constexpr std::string_view ArmRight = "armRight";
    static constexpr std::string_view ThighLeft = "thighLeft";
    static constexpr std::string_view ThighRight = "thighRight";
    static constexpr std::string_view ShinLeft = "shinLeft";
    static constexpr std::string_view ShinRight = "shinRight";
    // In the order the models hold them.
    static constexpr std::array<std::string_view, 9> Parts{
        Hips, Torso, Head, ArmLeft, ArmRight, ThighLeft, ThighRight, ShinLeft, ShinRight};

    // Joints at rest. Left is -x (the body faces +z).
    static constexpr Vector3 Pelvis{0.0f, 0.95f, 0.0f};
    static constexpr Vector3 Waist{0.0f, 1.02f, 0.0f};
    static constexpr Vector3 Neck{0.0f, 1.5f, 0.0f};
    static constexpr float ShoulderWidth = 0.27f;
    static constexpr float ShoulderHeight = 1.42f;
    static constexpr float HipWidth = 0.1f;
    static constexpr float HipHeight = 0.92f;
    static constexpr float KneeHeight = 0.5f;
    static constexpr float AnkleHeight = 0.08f;
    static constexpr float ThighLength = HipHeight - KneeHeight;
    static constexpr float ShinLength = KneeHeight - AnkleHeight;

    static constexpr float WomanScale = 0.93f;
    static constexpr float ChildScale = 0.62f;

    static Vector3 shoulder(bool left) {
        return {left ? -ShoulderWidth : ShoulderWidth, ShoulderHeight, 0.0f};
    }
    static Vector3 hip(bool left) { return {left ? -HipWidth : HipWidth, HipHeight, 0.0f}; }
    static Vector3 knee(bool left) { return {left ? -HipWidth : HipWidth, KneeHeight, 0.0f}; }
};

}  // namespace platform
