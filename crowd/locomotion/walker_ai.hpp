#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "crowd/locomotion/goal_points.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace crowd {

class Gait;
class GajoCitizen;
class Navigation;

// The walking brain of a simulated person: owns its locomotion controller and gait, holds
// its animation controller and, for citizens, the tour of goal points, the goal point it
// heads for and its cemetery point.
class WalkerAI : public platform::Component {
  public:
    WalkerAI();

    void myawake();
    void init(GajoCitizen& g);
    void initializeGoalPoints();
    void getNextGoalPoint();
    void checkIfIsInSamePlaceForTooLong();
    void die();

    GajoCitizen* Owner() const { return _owner.get(); }
    void Owner(GajoCitizen* value);
    crowd::Navigation* Navigation() const { return _navigation.get(); }
    crowd::Gait* Gait() const { return _gait.get(); }
    platform::Animator* Animacao() const { return _animator.get(); }
    void Animacao(platform::Animator* value);

    // The navigation agent's destination; a write is ignored while the agent is missing or
    // disabled.
    platform::Vector3 target() const;
    void target(const platform::Vector3& value);

    platform::Ref<GajoCitizen> _owner;
    platform::Ref<crowd::Navigation> _navigation;
    platform::Ref<crowd::Gait> _gait;
    platform::Ref<platform::Animator> _animator;
    platform::Vector3 cemiterio;
    platform::Vector3 preferedPosition;
    GoalPoints goalPoints;
    int currentGoalPoint = 0;

    // Forgets the anchors' positions walkers share.
    static void resetClassWide();

  private:
    // The person's navigation agent: the one its navigation holds, else the object's own.
    platform::NavMeshAgent* agent() const;
};

}  // namespace crowd
