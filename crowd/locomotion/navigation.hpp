#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/nav/nav_mesh_hit.hpp"
#include "platform/nav/nav_mesh_sample_cache.hpp"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace crowd {

class WalkerAI;

// Couples a person's navigation agent and its animation: the agent plans the path and
// proposes the next position, the animation's root motion moves the body, and this keeps
// the two together, keeps the body on the mesh, steps aside from other people and turns
// the body with short step animations.
class Navigation : public platform::Component {
  public:
    enum class LocomotionMode : std::int32_t {
        MODE_WALKING = 0,
        MODE_RUNNING = 1,
        MODE_STOPPED = 2,
        OUTSIDE_NAVMESH = 3,
    };

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onAnimatorMove() override;

    void init();

    WalkerAI* parent() const { return _parent.get(); }
    void parent(WalkerAI* value);
    platform::NavMeshAgent* agent() const { return _agent.get(); }
    void agent(platform::NavMeshAgent* value);

    void startWalking();
    void startRunning();
    void stopMoving();
    void makeOneRotationStep(const platform::Vector3& relativePos);
    void stepRight();
    void stepLeft();
    bool verifyPositionInNavmesh();
    void fixThoseOutsideNavmesh();
    void stopAndRestart();
    void moveGajo();
    static bool ContainsParam(const platform::Animator& _Anim, std::string_view _ParamName);
    static void ResetParameters(platform::Animator& animator);
    void QuitGame();
    void die();

    LocomotionMode locomotionMode = LocomotionMode::MODE_STOPPED;
    platform::Ref<WalkerAI> _parent;
    platform::Ref<platform::NavMeshAgent> _agent;
    platform::Vector2 smoothDeltaPosition;
    platform::Vector2 velocity;
    platform::NavMeshHit hitNav;
    int restartAnimation = 0;
    int layerIndex = 0;
    float RAIO = 0.0f;
    float VELOCIDADE_MINIMA = 0.0f;
    float VELOCIDADE_MINIMA_VEZES2 = 0.0f;
    float RACIO_ALTURA_RAIO = 0.0f;
    float PERTO_MAS_DIALOGO_SER_POSSIVEL = 0.0f;
    std::array<platform::Vector3, 5> listaPontosCorrigidos{};
    int indexListaCorrigidos = 0;
    float radius = 0.0f;
    bool podeAndar = false;
    bool inNavMesh = false;

  private:
    platform::Animator* animator() const;
    bool moving() const;
    void turningStep(std::string_view state, std::string_view trigger);
    void restartCitizen();
    void avoidWhatIsAhead(platform::NavMeshAgent& ag, platform::Animator& an);
    bool blocked(const platform::Vector3& origin, const platform::Vector3& direction,
                 float reach) const;

    // The ground under the body: the root motion's sample is the next frame's check of a
    // body that has not moved since.
    platform::NavMeshSampleCache ground_;
};

}  // namespace crowd
