#pragma once

#include <cstdint>
#include <optional>

#include "crowd/population/gajo.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

class Navigation;

// A child or adult companion of one citizen, its leader. It has no genome or decision
// engine: every frame it steers its own navigation agent from where its leader is, faces
// and heads, and how fast it goes.
class GajoFollower : public Gajo {
  public:
    enum class WalkingMode : std::int32_t { CHILD = 0, ADULT = 1 };

    // The leader as the follower reads it in one frame.
    struct LeaderView {
        platform::Vector3 position;
        platform::Vector3 target;  // its agent's destination
        platform::Vector3 forward;
        platform::Vector3 right;
        platform::Vector3 steeringTarget;  // the next corner of its agent's path
        platform::Vector3 velocity;        // its agent's velocity
        float speed = 0.0f;                // its agent's speed
        float radius = 0.0f;               // its agent's radius
        float arousal = 0.0f;              // its controller's "value_MoodArousal"
    };

    // What one frame of steering asks of the follower, its controller and its leader's agent.
    struct Steering {
        platform::Vector3 agentDestination;
        bool startWalking = false;
        // Lifts a stop the locomotion put on the agent when its way was blocked; the late
        // step stops it again while the way stays blocked.
        bool resumeAgent = false;
        std::optional<bool> walk;
        std::optional<bool> run;
        std::optional<platform::Vector3> agentVelocity;
        std::optional<float> agentSpeed;
        std::optional<platform::Vector3> leaderVelocity;
        std::optional<platform::Vector3> lookAlong;  // the body turns to look this way
        float moodArousal = 0.0f;
    };

    void init(Gajo& pai, WalkingMode type);
    void fixedUpdate() override;
    void update() override;

    // One frame of steering from the follower's position (and, for a child, its forward
    // direction and its side draw k in [0, 10]). Updates the follower's own fields.
    Steering steerAdult(const platform::Vector3& self, const LeaderView& leader);
    Steering steerChild(const platform::Vector3& self, const platform::Vector3& selfForward,
                        const LeaderView& leader, float k);

    // r, the agent's radius when init ran, and the running distances made from it.
    float agentRadius() const { return agentRadius_; }
    void useRadius(float r);

    WalkingMode walkingMode = WalkingMode::CHILD;
    platform::Ref<Gajo> _pai;
    bool isReady = false;
    float mood = 0.0f;
    platform::Vector3 closestSide;
    float distanceToPai = 0.0f;
    platform::Vector3 destination;
    platform::Vector3 velocity;
    float rotSpeed = 0.05f;
    float step = 0.0f;
    float runningDistance = 0.0f;
    float threeQuarterRunningDistance = 0.0f;
    float halfRunningDistance = 0.0f;
    bool podeAndar = false;

  private:
    std::optional<LeaderView> readLeader() const;
    void apply(const Steering& steering, Navigation* leaderNavigation);
    Navigation* navigation() const;

    float agentRadius_ = 0.0f;
};

}  // namespace crowd
