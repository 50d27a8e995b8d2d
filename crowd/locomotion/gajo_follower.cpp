/*
 * Keeps one person walking near a leader, as an adult companion or as a child. init() binds the
 * leader and derives the distance bands; after that each update() takes a snapshot of the leader,
 * lets one of two steering functions turn it into a set of orders, and has apply() carry them out
 * on the agent, the animator and sometimes the leader's own agent. The steering functions touch no
 * agent or animator, but they do write members such as destination, which last from frame to
 * frame. update() does nothing until init() has finished and a physics step has followed.
 */
#include "crowd/locomotion/gajo_follower.hpp"

#include <cmath>

#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace crowd {

using platform::Vector3;
using V = AnimatorVocabulary;

namespace {

// `current` turned toward `target` by at most maxRadians; its length is kept.
Vector3 rotateTowards(const Vector3& current, const Vector3& target, float maxRadians) {
    const float length = current.magnitude();
    // A vector of almost no length has no direction, and dividing by it below would give unusable
    // numbers.
    if (length < 1e-6f || target.magnitude() < 1e-6f) return current;
    const Vector3 from = current / length;
    const Vector3 to = target.normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that.
    const float angle = std::acos(platform::Mathf::clamp(Vector3::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to * length;
    Vector3 axis = Vector3::cross(from, to);
    if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::up();  // opposite: turn about the vertical
    return platform::Quaternion::angleAxis(maxRadians * platform::Mathf::Rad2Deg, axis) * from *
           length;
}

Navigation* navigationOf(const Gajo& gajo) {
    WalkerAI* w = gajo.walker.get();
    return w ? w->Navigation() : nullptr;
}

}  // namespace

void GajoFollower::init(Gajo& pai, WalkingMode type) {
    walkingMode = type;
    initializeGajo();
    _pai = &pai;
    Navigation* nav = navigation();
    platform::NavMeshAgent* agent = nav ? nav->agent() : nullptr;
    // An agent that is not on the mesh gets no first destination here; update() sends it one
    // later.
    if (agent && agent->isOnNavMesh()) {
        agent->setDestination(pai.transform().position());
        nav->startWalking();
    }
    if (platform::Animator* a = anim.get(); a && a->gameObject().activeInHierarchy())
        a->setBool(V::walk, true);
    // In radians per second, so at a frame time of 0.02 s step is 0.001 radians.
    rotSpeed = 0.05f;
    step = time().deltaTime * rotSpeed;
    useRadius(agent ? agent->radius() : 0.0f);
    isReady = true;
}

// The bands scale with the follower's own radius: 0.5 gives 2, 1.5 and 1. Without an agent the
// radius is 0 and any distance above zero counts as far.
void GajoFollower::useRadius(float r) {
    agentRadius_ = r;
    runningDistance = 4.0f * r;
    threeQuarterRunningDistance = 3.0f * r;
    halfRunningDistance = 2.0f * r;
}

// Opens the gate that update() tests, so following starts only after the first physics step.
void GajoFollower::fixedUpdate() { podeAndar = true; }

void GajoFollower::update() {
    if (!isReady || !podeAndar) return;
    step = rotSpeed * time().deltaTime;
    const std::optional<LeaderView> leader = readLeader();
    // Past this line _pai is known to be alive, which is why it is dereferenced below without a
    // test.
    if (!leader) return;
    const Vector3 self = transform().position();
    if (walkingMode == WalkingMode::ADULT) {
        apply(steerAdult(self, *leader), navigationOf(*_pai));
    } else {
        // Drawn anew each frame, so the side a child heads for can change from one frame to the
        // next. Passing it in keeps steerChild() free of randomness.
        const float k = platform::Random::range(0.0f, 10.0f);
        apply(steerChild(self, transform().forward(), *leader, k), navigationOf(*_pai));
    }
}

GajoFollower::Steering GajoFollower::steerAdult(const Vector3& self, const LeaderView& leader) {
    const float r = agentRadius_;
    const Vector3& L = leader.position;
    const Vector3& T = leader.target;
    Steering out;

    // Probes one unit to each side of the leader, takes the nearer flank and offsets by one
    // radius; a tie goes to the left.
    closestSide = (L + leader.right - self).magnitude() < (L - leader.right - self).magnitude()
                      ? leader.right * r
                      : -leader.right * r;
    destination = leader.steeringTarget + closestSide;
    out.startWalking = true;
    out.walk = true;
    distanceToPai = (L - self).magnitude();

    // Ahead means nearer to the leader's target than the leader is. The comparison is strict, so
    // equal distances count as level.
    if ((T - L).magnitude() > (T - self).magnitude()) {
        // Ahead of the leader: hold back.
        if (distanceToPai > runningDistance) {
            destination = L + leader.velocity;
            mood = leader.arousal * 0.75f;
            out.agentSpeed = leader.speed * 0.5f;
        } else if (distanceToPai > halfRunningDistance) {
            velocity = 2.0f * leader.forward + (destination - self).normalized();
            mood = leader.arousal * 0.85f;
            out.agentSpeed = leader.speed / 10.0f;
        } else {
            velocity = (leader.forward + (destination - self).normalized()) / 10.0f;
            out.agentSpeed = leader.speed / 10.0f;
            mood = leader.arousal * 0.95f;
        }
    } else {
        // Behind or level: catch up, the farther the faster.
        if (distanceToPai > runningDistance) {
            velocity = Vector3::zero();
            out.agentSpeed = leader.speed * 3.0f;
            // Slows the leader so that the gap can close: at distance 3 it keeps 0.3 of its
            // velocity, and less the farther it is.
            out.leaderVelocity = leader.velocity * (0.9f / distanceToPai);
            mood = leader.arousal * 1.25f;
        } else if (distanceToPai > threeQuarterRunningDistance) {
            velocity = (destination - self).normalized() * threeQuarterRunningDistance;
            mood = leader.arousal * 1.1f;
            out.agentSpeed = 3.0f;
        } else if (distanceToPai > halfRunningDistance) {
            velocity = (destination - self).normalized() * halfRunningDistance;
            mood = leader.arousal * 1.05f;
            out.agentSpeed = 2.0f;
        } else {
            velocity = leader.forward + closestSide + (destination - self).normalized() * r;
            // No agentSpeed is set in this band, so the agent keeps the speed it already has.
            mood = leader.arousal;
        }
    }
    out.agentDestination = destination + velocity;
    out.moodArousal = mood;
    return out;
}

GajoFollower::Steering GajoFollower::steerChild(const Vector3& self, const Vector3& selfForward,
                                                const LeaderView& leader, float k) {
    const Vector3& L = leader.position;
    const Vector3& T = leader.target;
    Steering out;

    // With a leader radius of 0.5 the goal lies 3 units in front of the leader and 1 to the side.
    const Vector3 side = k > 5.0f ? leader.right : -leader.right;
    out.agentDestination = L + 3.0f * leader.forward + side * 2.0f * leader.radius;
    out.moodArousal = 1.0f;
    // A child never calls startWalking after set-up, so nothing else would lift such a stop
    // and its running body would carry on alone, straight ahead.
    out.resumeAgent = true;

    if ((L - T).magnitude() > (self - T).magnitude()) {
        // Ahead: wait, turning slowly toward the leader.
        out.agentVelocity = Vector3::zero();
        // Turns by at most step, so facing the leader takes many frames. Returning here leaves
        // walk and run unset, and the animator keeps its last values for both.
        out.lookAlong = rotateTowards(selfForward, L - self, step);
        return out;
    }
    if ((self - L).magnitude() > runningDistance) {
        // Far behind: run, and pull the leader toward the child.
        out.agentSpeed = 2.0f * leader.speed;
        out.leaderVelocity = (self - L).normalized();
        destination = leader.steeringTarget;
    } else {
        out.agentSpeed = leader.speed / 1.5f;
        // Takes over the leader's velocity directly, so that the two move in step while close.
        out.agentVelocity = leader.velocity;
    }
    out.walk = false;
    out.run = true;
    return out;
}

// Returns nothing when the leader is gone or has no walker, navigation or agent; update() then
// skips the frame and the follower's last orders stand.
std::optional<GajoFollower::LeaderView> GajoFollower::readLeader() const {
    Gajo* pai = _pai.get();
    if (!pai) return std::nullopt;
    WalkerAI* w = pai->walker.get();
    Navigation* nav = w ? w->Navigation() : nullptr;
    platform::NavMeshAgent* agent = nav ? nav->agent() : nullptr;
    if (!agent) return std::nullopt;
    const platform::Transform& t = pai->transform();
    LeaderView view;
    view.position = t.position();
    view.target = w->target();
    view.forward = t.forward();
    view.right = t.right();
    view.steeringTarget = agent->steeringTarget();
    view.velocity = agent->velocity();
    view.speed = agent->speed();
    view.radius = agent->radius();
    // A controller without this parameter leaves arousal at the default LeaderView gives it.
    if (platform::Animator* a = pai->anim.get(); a && a->hasParameter(V::moodArousal))
        view.arousal = a->getFloat(V::moodArousal);
    return view;
}

// An empty optional means leave that setting as it is. Agent, animator and leader are each tested
// separately, so a body lacking one still gets the other orders.
void GajoFollower::apply(const Steering& s, Navigation* leaderNavigation) {
    Navigation* nav = navigation();
    platform::NavMeshAgent* agent = nav ? nav->agent() : nullptr;
    platform::Animator* a = anim.get();
    // Comes before the agent orders, so the destination and speed chosen by the steering are what
    // is set last.
    if (s.startWalking && nav) nav->startWalking();
    if (a && s.walk) a->setBool(V::walk, *s.walk);
    if (agent) {
        if (s.resumeAgent) agent->setIsStopped(false);
        agent->setDestination(s.agentDestination);
        if (s.agentSpeed) agent->setSpeed(*s.agentSpeed);
        if (s.agentVelocity) agent->setVelocity(*s.agentVelocity);
    }
    if (a) a->setFloat(V::moodArousal, s.moodArousal);
    if (s.lookAlong) transform().setRotation(platform::Quaternion::lookRotation(*s.lookAlong));
    // The one place where a follower acts on its leader: this replaces the velocity of the
    // leader's agent for the moment, not its destination.
    if (s.leaderVelocity && leaderNavigation)
        if (platform::NavMeshAgent* leaderAgent = leaderNavigation->agent())
            leaderAgent->setVelocity(*s.leaderVelocity);
    if (a && s.run) a->setBool(V::run, *s.run);
}

Navigation* GajoFollower::navigation() const { return navigationOf(*this); }

}  // namespace crowd
