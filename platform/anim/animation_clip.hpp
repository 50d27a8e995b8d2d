#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One animation as the engine plays it: its length, whether it loops, and the motion of its
// root while it plays at speed 1 (body space, sideways and forward in m/s, turning in degrees
// per second, positive to the right). Clips are defined in controller assets.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float sideways = 0.0f;
    float forward = 0.0f;
    float turnRate = 0.0f;

    // Every clip known to the engine, loaded or not: the clips of each controller asset in a
    // folder named "Animators" below the assets folder, files in path order, clips in file
    // order.
    static std::vector<std::shared_ptr<const AnimationClip>> all();
    // The last clip of that name in all(); null when there is none.
    static std::shared_ptr<const AnimationClip> find(std::string_view name);
};

}  // namespace platform
