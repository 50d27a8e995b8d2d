#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Animator;
}

namespace crowd {

class WalkerAI;

// Base of every simulated person (citizens, workers, merchants, followers): a walking body
// on the navigation mesh with its walker and animation controller.
class Gajo : public platform::Component {
public:
    Gajo() = default;

    // Equips the object for a walking person: navigation agent, kinematic body, capsule,
    // walker, the people's animation controller, the "Gajos" layer.
    void initializeGajo();

    static constexpr const char* kLayer = "Gajos";

    platform::Ref<WalkerAI> walker;
    platform::Ref<platform::Animator> anim;
};

}  // namespace crowd
