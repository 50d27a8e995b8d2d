#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/nav/nav_mesh_hit.hpp"
#include "platform/nav/nav_mesh_sample_cache.hpp"
#include "platform/physics/raycast_hit.hpp"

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

    // Asked just before the fixedUpdate and the lateUpdate passes, possibly on a worker
    // thread beside other people's: works out this person's step-aside sweep or late-step
    // rays and keeps them with the exact inputs they were asked with. They read the scene
    // and write only this component's prepared answers; the step itself uses an answer only
    // when it would ask the same question of the same scene (colliders, names, layers).
    void prepareFixedStep();
    void prepareLateStep();
    // The ground under the root motion of an evaluation made ahead, on the animators'
    // threads; onAnimatorMove takes it when its root is the very same point.
    void prepareAnimatorMove(const platform::Animator& evaluatedAhead) override;

    // The late step looks along these turns of the agent's velocity (degrees about the
    // vertical): straight ahead, then, while blocked, one way and the other.
    static constexpr std::array<float, 3> kLookTurns{0.0f, 30.0f, -30.0f};
    // Which of those ways are blocked; the rays stop at the first clear way.
    struct WayAhead {
        std::array<bool, kLookTurns.size()> blocked{};
    };
    // An answer worked out ahead, with the exact question it answers.
    template <class Answer>
    struct Prepared {
        bool ready = false;
        platform::Vector3 from;      // the sweep's origin, or the rays'
        platform::Vector3 velocity;  // the agent's
        float size = 0.0f;           // the person's radius (sweep), or the rays' reach
        std::uint64_t sceneChanges = 0;
        Answer answer{};
    };
    using PreparedSweep = Prepared<std::optional<platform::RaycastHit>>;
    using PreparedLook = Prepared<WayAhead>;
    const PreparedSweep& preparedSweep() const { return preparedSweep_; }
    const PreparedLook& preparedLook() const { return preparedLook_; }
    const platform::NavMeshSampleCache& groundAhead() const { return groundAhead_; }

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
    WayAhead lookAhead(const platform::Vector3& origin, const platform::Vector3& velocity,
                       float reach) const;
    bool blocked(const platform::Vector3& origin, const platform::Vector3& direction,
                 float reach) const;
    std::optional<platform::RaycastHit> someoneAhead(const platform::Vector3& position,
                                                     const platform::Vector3& velocity,
                                                     float radius, int ownLayer) const;
    std::uint64_t sceneChanges() const;
    // The prepared answer, if it answers this very question (bit for bit, of the same
    // scene); either way it is spent.
    template <class Answer>
    std::optional<Answer> takePrepared(Prepared<Answer>& prepared, const platform::Vector3& from,
                                       const platform::Vector3& velocity, float size) const;

    PreparedSweep preparedSweep_;
    PreparedLook preparedLook_;
    // The ground under the body: the root motion's sample is the next frame's check of a
    // body that has not moved since.
    platform::NavMeshSampleCache ground_;
    platform::NavMeshSampleCache groundAhead_;  // the root motion's, worked out ahead
};

}  // namespace crowd
