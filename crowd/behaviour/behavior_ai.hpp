#pragma once

#include <memory>

#include "crowd/behaviour/actions.hpp"
#include "crowd/behaviour/psychology.hpp"
#include "crowd/behaviour/rewards.hpp"
#include "crowd/behaviour/sensing_flags.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

class GajoCitizen;

// A citizen's decision engine: owns its psychology, rewards, actions and link handler (with
// the relationship memory); its sensing flags are what its chain's conditions read.
class BehaviorAI : public SensingFlags {
public:
    explicit BehaviorAI(GajoCitizen& owner);
    BehaviorAI(const BehaviorAI&) = delete;
    BehaviorAI& operator=(const BehaviorAI&) = delete;
    ~BehaviorAI();

    GajoCitizen* owner() const { return _owner.get(); }
    void owner(GajoCitizen* value);
    InteractionHandler* Interacao() const { return _interacaoHandler.get(); }

    void setDistanciaObjectivo(float dist) { distanciaObjectivo = dist; }
    float getDistanciaObjectivo() const { return distanciaObjectivo; }

    platform::Ref<GajoCitizen> _owner;
    std::unique_ptr<Psychology> psy;
    std::unique_ptr<Rewards> rewards;
    // The action repertoire; none until one is attached.
    std::unique_ptr<Actions> actions;
    std::unique_ptr<InteractionHandler> _interacaoHandler;
    float distanciaObjectivo = 0.0f;
    float sucessoAccaoAnterior = 0.0f;
};

}  // namespace crowd
