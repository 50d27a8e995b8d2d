#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "crowd/locomotion/stock_keeper.hpp"
#include "crowd/population/profession.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class GameObject;
struct AnimationClip;
}  // namespace platform

namespace crowd {

class Navigation;

// A producer of the town: produces at its base for a while and, with two states, walks to
// its delivery point, transacts there and walks back. Hungry citizens eat from its stock;
// its resource type, written into its genes, decides which citizens it attracts.
class GajoWorker : public StockKeeper {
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

    void start() override;
    void update() override;

    // Set-up, once the factory has filled the settings.
    void init();
    platform::Routine cycleProduction();
    platform::Routine cycleTransaction();

    // Genes 10 to 12 carry the resource type, most significant first; h sets none.
    static void writeResourceGenes(TipoResources type, std::vector<int>& genes);
    // An offset (u f, v f, 0) with (u, v) drawn inside the unit disc; none when f is 0.
    static platform::Vector3 scatter(float freedom);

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
    TipoResources typeOfResourceProduced = TipoResources::a;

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
