#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    Gajo();
    ~Gajo() override;

    // Equips the object for a walking person: navigation agent, kinematic body, capsule,
    // walker, the people's animation controller, the "Gajos" layer.
    void initializeGajo();

    static constexpr const char* kLayer = "Gajos";

    // Every person that exists, in no set order, and a count that changes whenever one is
    // made or goes. It mirrors the live components, so no reset applies to it.
    static const std::vector<Gajo*>& everyPerson() { return registry(); }
    static std::uint64_t personsVersion() { return registryVersion(); }
    // This person's place in everyPerson().
    std::size_t personSlot() const { return registrySlot_; }

    platform::Ref<WalkerAI> walker;
    platform::Ref<platform::Animator> anim;

private:
    static std::vector<Gajo*>& registry();
    static std::uint64_t& registryVersion();

    std::size_t registrySlot_ = 0;
};

}  // namespace crowd
