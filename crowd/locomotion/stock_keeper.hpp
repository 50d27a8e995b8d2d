#pragma once

#include <array>

#include "crowd/population/dna.hpp"
#include "crowd/population/gajo.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Animator;
}

namespace crowd {

class GajoCitizen;

// What workers and merchants share: a stock of three resources that hungry citizens eat
// from, a genome that tells which citizens it attracts, and the serving of a customer.
class StockKeeper : public Gajo {
  public:
    static constexpr float stockFill = 100.0f;
    static constexpr float servingTime = 1.0f;

    void lateUpdate() override;

    // Fills the stock once.
    platform::Routine beginFountainOfResources();

    // Serving a customer who eats from the stock.
    void startInteraction(GajoCitizen& gajo);
    platform::Routine interactionAnimation();
    void endInteraction();

    // The gene array of _dna (an empty genome before there is one).
    Genome dna() const;
    void dna(Genome value);
    std::array<float, 3>& chemicals() { return _chemicals; }
    const std::array<float, 3>& chemicals() const { return _chemicals; }
    void chemicals(const std::array<float, 3>& value) { _chemicals = value; }

    // The scene-view marks of a serving: a cyan wire sphere of radius 2, and a yellow line
    // to a customer who has a decision engine.
    static void drawServing(const platform::Vector3& at, const GajoCitizen* client);
    // Gives a customer back to its own behaviour once served.
    static void releaseCustomer(GajoCitizen* client);

    platform::Ref<platform::Animator> animator;
    int idleAction = 0;
    platform::Ref<DNA> _dna;
    std::array<float, 3> _chemicals{0.0f, 0.0f, 0.0f};
    platform::Quaternion originalRotation;
    platform::Vector3 originalPosition;
    platform::Ref<GajoCitizen> _client;

  protected:
    // Where and how it stands now is where a serving puts it back; its genome starts with
    // every gene 0.
    void settle();
};

}  // namespace crowd
