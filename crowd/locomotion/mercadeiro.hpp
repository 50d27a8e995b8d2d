#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "crowd/population/dna.hpp"
#include "crowd/population/gajo.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Animator;
class SceneReader;
}  // namespace platform

namespace crowd {

class GajoCitizen;

// A merchant placed in the scene: a stationary producer with a resource type, a stock and
// the workers' serving animation, but no production cycle and no walking.
class Mercadeiro : public Gajo {
  public:
    enum class Resources : std::int32_t { a = 0, b = 1, c = 2, d = 3, e = 4, f = 5, g = 6, h = 7 };

    void awake() override;
    void start() override;
    void lateUpdate() override;
    // "idleAction" (int) and "typeOfResourceProduced" ("a" to "h").
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    platform::Routine beginFountainOfResources();
    void startInteraction(GajoCitizen& gajo);
    platform::Routine interactionAnimation();
    void endInteraction();

    Genome dna() const;
    void dna(Genome value);
    std::array<float, 3>& chemicals() { return _chemicals; }
    const std::array<float, 3>& chemicals() const { return _chemicals; }
    void chemicals(const std::array<float, 3>& value) { _chemicals = value; }

    int idleAction = 0;
    Resources typeOfResourceProduced = Resources::a;
    platform::Ref<platform::Animator> animator;
    platform::Ref<DNA> _dna;
    std::array<float, 3> _chemicals{0.0f, 0.0f, 0.0f};
    platform::Quaternion originalRotation;
    platform::Vector3 originalPosition;
    platform::Ref<GajoCitizen> _client;
};

}  // namespace crowd
