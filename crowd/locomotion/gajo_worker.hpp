#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "crowd/population/dna.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/profession.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Animator;
class GameObject;
struct AnimationClip;
}  // namespace platform

namespace crowd {

class GajoCitizen;
class Navigation;

// A producer of the town: produces at its base for a while and, with two states, walks to
// its delivery point, transacts there and walks back. Hungry citizens eat from its stock;
// its resource type, written into its genes, decides which citizens it attracts.
class GajoWorker : public Gajo {
  public:
    enum class estado : std::int32_t {
        BASE = 0,         // at or walking to its base
        PRODUCAO = 1,     // producing
        ENTREGA = 2,      // walking to the delivery point
        TRANSACIONA = 3,  // transacting at the delivery point
    };
    enum class TipoResources : std::int32_t {
        a = 0,
        b = 1,
        c = 2,
        d = 3,
        e = 4,
        f = 5,
        g = 6,
        h = 7
    };

    // Near enough to start the next step (strictly less than).
    static constexpr float baseReach = 5.0f;
    static constexpr float deliveryReach = 3.0f;
    static constexpr float stockFill = 100.0f;
    static constexpr float servingTime = 1.0f;

    void start() override;
    void update() override;
    void lateUpdate() override;

    // Set-up, once the factory has filled the settings.
    void init();
    platform::Routine beginFountainOfResources();
    platform::Routine cycleProduction();
    platform::Routine cycleTransaction();

    // Serving a customer who eats from the stock.
    void startInteraction(GajoCitizen& gajo);
    platform::Routine interactionAnimation();
    void endInteraction();

    // The gene array of _dna (an empty genome before init).
    Genome dna() const;
    void dna(Genome value);
    std::array<float, 3>& chemicals() { return _chemicals; }
    const std::array<float, 3>& chemicals() const { return _chemicals; }
    void chemicals(const std::array<float, 3>& value) { _chemicals = value; }

    // Genes 10 to 12 carry the resource type, most significant first; h sets none.
    static void writeResourceGenes(TipoResources type, std::vector<int>& genes);
    // An offset (u f, v f, 0) with (u, v) drawn inside the unit disc; none when f is 0.
    static platform::Vector3 scatter(float freedom);
    // The scene-view marks of a serving: a cyan wire sphere of radius 2, and a yellow line
    // to a customer who has a decision engine.
    static void drawServing(const platform::Vector3& at, const GajoCitizen* client);
    // Gives a customer back to its own behaviour once served.
    static void releaseCustomer(GajoCitizen* client);

    bool isReady = false;
    estado state = estado::BASE;
    Profession::ProfessionType type = Profession::ProfessionType::One_State;
    platform::Ref<platform::GameObject> basePositionTr;
    float freedomBasePosition = 0.0f;
    std::shared_ptr<const platform::AnimationClip> animationProduction;
    platform::Ref<platform::GameObject> entregaPositionTr;
    float freedomEntregaPosition = 0.0f;
    std::shared_ptr<const platform::AnimationClip> animationTransaction;
    bool isWalkingAgent = true;
    int classe_animacao = 1;
    float timeCycleProduction = 5.0f;
    float timeCycleTransaction = 5.0f;
    platform::Ref<platform::Animator> animator;
    int idleAction = 0;
    TipoResources typeOfResourceProduced = TipoResources::a;
    platform::Ref<DNA> _dna;
    std::array<float, 3> _chemicals{0.0f, 0.0f, 0.0f};
    platform::Quaternion originalRotation;
    platform::Vector3 originalPosition;
    platform::Ref<GajoCitizen> _client;

  private:
    void applyControllers();
    // Two states, but nowhere to deliver: the worker produces at its base like a one-state one.
    bool delivers() const;
    // To a scattered point around the base, for a walking worker.
    void walkBackToBase();
    crowd::Navigation* navigation() const;
    void goTo(const platform::Vector3& destination);
    void setAnimationState(int value);
};

}  // namespace crowd
