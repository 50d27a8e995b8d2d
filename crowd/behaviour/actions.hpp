#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Transform;
}

namespace crowd {

class GajoCitizen;
class GajoWorker;
class InteractionAnimations;

// A citizen's repertoire of concrete actions: moving, wandering, trading, attacking,
// eating from a producer, courting and mating. The trade and courtship also have a trial
// form that prices an encounter without carrying it out.
class Actions {
  public:
    // What a citizen is doing, as the actions track it.
    enum class TypeOfActionBeingPerformed : std::int32_t {
        NEPIA = 0,
        MOVE = 1,
        WANDER = 2,
        ATACA = 3,
        ATACA_COOPERA = 4,
        ATACA_COOPERA_WIN = 5,
        ATACA_COOPERA_LOSE = 6,
        ATACA_NAOCOOPERA = 7,
        ATTEMPT_MATE = 8,
        ATTEMPT_MATE_COOPERA = 9,
        ATTEMPT_MATE_NAOCOOPERA = 10,
        REPRODUZ = 11,
        COME_GAJO = 12,
        COME_PRODUTOR = 13,
    };

    // A deal on the table while trading: what each side offers and how much it can spare.
    struct PotencialNegocio {
        float index_I = 0.0f;
        float quantidade_I = 0.0f;
        float index_J = 0.0f;
        float quantidade_J = 0.0f;
    };

    explicit Actions(GajoCitizen& owner);
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
    virtual ~Actions();

    GajoCitizen* owner() const { return _owner.get(); }

    float move(const platform::Vector3& posicaoObjecto);
    // Toward a citizen, when there is one.
    float move(GajoCitizen* posicaoObjecto);
    float makeMovement(const platform::Vector3& posicaoObjecto);
    float wander();
    // An attack is a trade offer to the prey; returns the trade's value.
    float ataca(GajoCitizen* prey);
    // With isTradingForReal false nothing changes hands; the gain of both memories is set.
    virtual float negoceia(GajoCitizen* prey, bool isTradingForReal);
    // Eating from a producer; 0 without one.
    float ataca(GajoWorker* produtor);
    // 1 if the courtship is accepted, else 0; sets both memories' cooperation flag.
    virtual float attemptMate(GajoCitizen* closestMate, bool isSocializingForReal);
    float reproduz();
    static float moveToMate(GajoCitizen& owner, const platform::Transform& objecto);
    void die();

    platform::Ref<GajoCitizen> _owner;
    std::unique_ptr<InteractionAnimations> myanimations;

  private:
    float comeProdutor(GajoWorker& produtor);
    // Records what the owner does, also class-wide when it is the tracked citizen.
    void track(TypeOfActionBeingPerformed what);

    // While wander moves toward its preferred position, a zero target does not hand over to
    // wandering again.
    bool insideWander_ = false;
};

}  // namespace crowd
