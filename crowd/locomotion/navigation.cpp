/*
 * Runs a person's walking as a cycle of physics step, frame step, root motion and late step, with
 * podeAndar as the signal passed between them. The physics step raises podeAndar and lowers it
 * when another person is close ahead; the frame step then either blends the agent's proposal into
 * the animator or tries to get the person going again. Root motion places the body on the mesh,
 * and the late step steers the agent round obstacles and plays turning steps. Sweeps, rays and
 * ground samples may be worked out beforehand on other threads, so each step first checks whether
 * a prepared answer fits before asking for itself.
 */
#include "crowd/locomotion/navigation.hpp"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/locomotion/navigation_prepass.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/random.hpp"
#include "platform/core/same_bits.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"

namespace crowd {

using platform::Animator;
using platform::NavMesh;
using platform::NavMeshAgent;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;
using V = AnimatorVocabulary;

namespace {

// How far below or beside the root motion's end the mesh is looked for.
constexpr float kRootGroundReach = 1.0f;

// Turning about the vertical axis keeps the vector's length and its y component, so a turned
// velocity keeps its speed.
Vector3 turnedAboutVertical(const Vector3& v, float degrees) {
    return Quaternion::angleAxis(degrees, Vector3::up()) * v;
}

}  // namespace

void Navigation::awake() { init(); }

void Navigation::init() {
    _agent.reset(getComponent<NavMeshAgent>());
    if (!_agent) return;
    RAIO = _agent->radius();
    PERTO_MAS_DIALOGO_SER_POSSIVEL = 1.25f * RAIO;
}

void Navigation::parent(WalkerAI* value) { _parent.reset(value); }

// Swaps the reference only: RAIO and the limits derived from it keep the values that init() and
// start() worked out.
void Navigation::agent(NavMeshAgent* value) { _agent.reset(value); }

// Gives null when there is no walker, even if the object has a controller, which is also the state
// after die(). Callers therefore test the result before each use.
Animator* Navigation::animator() const {
    WalkerAI* walker = _parent.get();
    if (!walker) return nullptr;
    // A walker set up before its object had a controller holds none; the object's own is
    // the one the person plays.
    if (Animator* held = walker->Animacao()) return held;
    return getComponent<Animator>();
}

// OUTSIDE_NAVMESH counts as not moving, just like MODE_STOPPED, so in both modes update() goes to
// restartCitizen().
bool Navigation::moving() const {
    return locomotionMode == LocomotionMode::MODE_WALKING ||
           locomotionMode == LocomotionMode::MODE_RUNNING;
}

// --- first frame -------------------------------------------------------------------------

void Navigation::start() {
    NavMeshAgent* ag = _agent.get();
    if (!ag) {
        platform::Debug::logWarning("Navigation on \"" + gameObject().name() +
                                    "\": the object has no navigation agent; it will not walk");
        return;
    }
    ag->setBaseOffset(-0.1f);
    ag->setAcceleration(8.0f);
    ag->setRadius(0.5f);
    ag->setHeight(2.0f);
    ag->setObstacleAvoidanceType(platform::ObstacleAvoidanceType::HighQualityObstacleAvoidance);
    ag->setAvoidancePriority(50);
    ag->setAreaMask(NavMesh::AllAreas);
    ag->setStoppingDistance(PERTO_MAS_DIALOGO_SER_POSSIVEL);
    // The body follows the animation's root motion, not the agent.
    ag->setUpdatePosition(false);
    ag->setAutoBraking(true);
    ag->setAutoRepath(true);
    // Reads back the height set above, so the order matters: a height of 2.0 gives a speed of 4.0.
    ag->setSpeed(2.0f * ag->height());
    ag->setAngularSpeed(20.0f);
    ag->setUpdateRotation(true);
    ag->setUpdateUpAxis(true);

    // The limits are inversely proportional to the radius: a RAIO of 0.5 gives 0.001 and 0.002.
    // moveGajo() compares the smoothed speed with them.
    VELOCIDADE_MINIMA = 0.0005f / RAIO;
    VELOCIDADE_MINIMA_VEZES2 = 2.0f * VELOCIDADE_MINIMA;
    // With the radius and height set above this is 0.5 / 2.0 = 0.25, which moveGajo() uses as its
    // smoothing time in seconds.
    RACIO_ALTURA_RAIO = ag->radius() / ag->height();
    if (Animator* an = animator()) layerIndex = an->getLayerIndex(V::baseLayer);
    restartAnimation = Animator::stringToHash(V::restartState);
    radius = 0.25f * ag->radius();
    // Registration comes last and is skipped without an agent, so the prepass asks questions only
    // for people whose setup got this far.
    world().service<NavigationPrepass>().add(*this);
}

// --- modes -------------------------------------------------------------------------------

void Navigation::startWalking() {
    // Undoes what the other modes and the slowdowns leave behind: a stopped agent, rotation
    // switched off by stopMoving(), and an animator speed lowered by moveGajo() or
    // avoidWhatIsAhead(). The walkingSpeed parameter must be above 0 or onAnimatorMove() ignores
    // the root motion.
    if (NavMeshAgent* ag = _agent.get()) {
        ag->setIsStopped(false);
        ag->setUpdateRotation(true);
    }
    locomotionMode = LocomotionMode::MODE_WALKING;
    if (Animator* an = animator()) {
        an->setEnabled(true);
        an->setSpeed(1.0f);
        an->setFloat(V::walkingSpeed, 1.0f);
        an->setBool(V::run, false);
        an->setBool(V::walk, true);
    }
}

// Unlike startWalking(), this leaves the agent's rotation setting and the animator's speed as they
// are, so a run begun after stopMoving() still has agent rotation off.
void Navigation::startRunning() {
    if (NavMeshAgent* ag = _agent.get()) ag->setIsStopped(false);
    locomotionMode = LocomotionMode::MODE_RUNNING;
    if (Animator* an = animator()) {
        an->setEnabled(true);
        an->setFloat(V::walkingSpeed, 1.0f);
        an->setBool(V::walk, false);
        an->setBool(V::run, true);
    }
}

// The agent itself is not halted; it only stops turning the body. What holds the body in place is
// the mode, because onAnimatorMove() drops root motion in MODE_STOPPED.
void Navigation::stopMoving() {
    if (NavMeshAgent* ag = _agent.get()) {
        ag->setIsStopped(false);
        ag->setUpdateRotation(false);
    }
    locomotionMode = LocomotionMode::MODE_STOPPED;
    if (Animator* an = animator()) {
        an->setBool(V::run, false);
        an->setBool(V::walk, false);
    }
}

// --- turning steps -----------------------------------------------------------------------

void Navigation::makeOneRotationStep(const Vector3& relativePos) {
    // The sign of the cross product's y tells the side. Facing (0,0,1) with a target at (1,0,0)
    // gives y = 1 and a step to the right. A zero vector, or a target straight ahead or straight
    // behind, gives 0 and falls to the left.
    if (Vector3::cross(transform().forward(), relativePos).y > 0.0f)
        stepRight();
    else
        stepLeft();
}

// Normalized time passes 1 when the state has played through once: at 0.6 the call does nothing,
// at 1.2 it triggers the next step. This makes it harmless to call every frame.
void Navigation::turningStep(std::string_view state, std::string_view trigger) {
    Animator* an = animator();
    if (!an) return;
    const platform::AnimatorStateInfo info = an->getCurrentAnimatorStateInfo(0);
    // A turn already playing is let run once through before the next one.
    if (!info.isName(state) || info.normalizedTime > 1.0f) an->setTrigger(trigger);
}

void Navigation::stepRight() { turningStep(V::turningRight, V::stepRight); }

void Navigation::stepLeft() { turningStep(V::turningLeft, V::stepLeft); }

// --- physics step: step aside --------------------------------------------------------------

void Navigation::fixedUpdate() {
    if (!moving()) return;
    NavMeshAgent* ag = _agent.get();
    if (!ag) return;
    // Raised afresh on each physics step while moving, which also clears the false that moveGajo()
    // may have left. A person who is not moving returns before this line and keeps the old value.
    podeAndar = true;
    const float r = ag->radius();
    const Vector3 P = transform().position();
    const Vector3 v = ag->velocity();
    if (v.normalized() == Vector3::zero()) return;

    const int ownLayer = gameObject().layer();
    // There are two levels of optional here. An empty outer one means no prepared answer fits and
    // the sweep runs now; an empty inner one is a real answer, that nobody is ahead.
    auto prepared = takePrepared(preparedSweep_, P, v, r);
    const auto hit = prepared ? std::move(*prepared) : someoneAhead(P, v, r, ownLayer);
    if (!hit) return;
    const platform::Transform* hitBody = hit->transform();
    const Vector3 Q = hitBody->position();
    const Vector3 F = hitBody->forward();
    podeAndar = false;
    // Sums three pushes: twice the offset from the other body, the offset from the contact point,
    // and the other's forward direction scaled by 2r. With P at the origin, Q at (0,0,1), contact
    // at (0,0,0.5), the other facing (0,0,-1) and r = 0.5, A is (0,0,-2) + (0,0,-0.5) + (0,0,-1) =
    // (0,0,-3.5).
    const Vector3 A = (P - Q) * 2.0f + (P - hit->point) + F * (2.0f * r);

    // Adding the unit velocity lets the present heading soften the push; only the direction of the
    // sum counts, as the length is reset to 2r. Continuing the example with v along (0,0,1), the
    // sum (0,0,-2.5) becomes E = (0,0,-1).
    Vector3 E = (A + v.normalized()).normalized() * (2.0f * r);
    // Drawn only after a hit, and here rather than in prepareFixedStep(), so preparing ahead does
    // not change the random sequence. Values 0 to 10 turn E by -15 degrees and higher ones by 15,
    // which keeps two people from backing off along exactly the same line.
    const int k = platform::Random::range(0, 100);
    E = turnedAboutVertical(E, k <= 10 ? -15.0f : 15.0f);
    // Scales E to one physics step: a length of 1 and a step of 0.02 s give a shift of 0.018.
    const Vector3 S = E * (time().fixedDeltaTime * 0.9f);
    ag->setNextPosition(P + S);
    ag->setVelocity(S);
    makeOneRotationStep(-E);
}

void Navigation::prepareFixedStep() {
    PreparedSweep& out = preparedSweep_;
    // Cleared before the early returns and set again only at the end, so a person who has stopped
    // or lost the agent never leaves an old answer marked as ready. The inputs must be computed
    // exactly as in fixedUpdate(), since they are compared bit for bit.
    out.ready = false;
    const NavMeshAgent* ag = _agent.get();
    if (!moving() || !ag) return;
    out.velocity = ag->velocity();
    if (out.velocity.normalized() == Vector3::zero()) return;
    out.from = transform().position();
    out.size = ag->radius();
    out.sceneChanges = sceneChanges();
    out.answer = someoneAhead(out.from, out.velocity, out.size, gameObject().layer());
    out.ready = true;
}

std::optional<platform::RaycastHit> Navigation::someoneAhead(const Vector3& position,
                                                            const Vector3& velocity, float r,
                                                            int ownLayer) const {
    // The first person ahead: the body that was hit (or the collider's own object when it
    // has no body) on this person's layer, someone else by name.
    const auto someoneElse = [this, ownLayer](const platform::RaycastHit& hit) {
        const platform::Transform* hitBody = hit.transform();
        if (!hitBody) return false;
        const platform::GameObject& other = hitBody->gameObject();
        return other.layer() == ownLayer && other.name() != gameObject().name();
    };
    // The sphere is half the radius wide and travels one and a half radii: for r = 0.5, a 0.25
    // sphere over 0.75. Hits the filter refuses, such as this person's own collider, are passed
    // over instead of ending the sweep.
    return platform::Physics::sphereCastFirst(world(), position, 0.5f * r, velocity.normalized(),
                                              1.5f * r, someoneElse);
}

std::uint64_t Navigation::sceneChanges() const {
    // The answers depend on the colliders and on who is whom (names, layers); both counts
    // only grow, so their sum moves whenever either does.
    const auto* physics = world().findService<platform::PhysicsWorld>();
    return (physics ? physics->changeCount() : 0) + world().identityChanges();
}

template <class Answer>
std::optional<Answer> Navigation::takePrepared(Prepared<Answer>& prepared, const Vector3& from,
                                               const Vector3& velocity, float size) const {
    // The person's own name and layer are part of the question too: the scene count
    // covers them.
    using platform::sameBits;
    const bool same = prepared.ready && sameBits(prepared.from, from) &&
                      sameBits(prepared.velocity, velocity) && sameBits(prepared.size, size) &&
                      prepared.sceneChanges == sceneChanges();
    // Spent even on a mismatch, and before the answer is moved out, so a second call cannot
    // receive a moved-from value.
    prepared.ready = false;
    if (!same) return std::nullopt;
    return std::move(prepared.answer);
}

// --- per-frame step ------------------------------------------------------------------------

void Navigation::update() {
    NavMeshAgent* ag = _agent.get();
    if (!ag) return;
    // A person blocked by someone fails this test while still in a moving mode, and so takes the
    // restartCitizen() path instead of following the agent.
    if (moving() && podeAndar) {
        // verifyPositionInNavmesh() throws for a position that is not finite. Catching it here
        // costs this person one frame of movement and lets the frame continue.
        try {
            verifyPositionInNavmesh();
            if (inNavMesh && ag->hasPath())
                moveGajo();
            else
                stopAndRestart();
        } catch (const std::exception& e) {
            platform::Debug::logException(e);
            platform::Debug::log("Erro exception");
        }
        return;
    }
    restartCitizen();
}

// Relies on update() having checked the agent. Within this class podeAndar rises only in
// fixedUpdate() while moving, so a person who has never walked is not set going from here; one who
// stopped with podeAndar still true is, once no interaction is running.
void Navigation::restartCitizen() {
    WalkerAI* walker = _parent.get();
    GajoCitizen* citizen = walker ? walker->Owner() : nullptr;
    if (!citizen || !citizen->behavior) return;
    InteractionHandler* handler = citizen->behavior->Interacao();
    if (!handler) return;
    if (!handler->isInteracting && podeAndar) startWalking();
    const Vector3 toDestination = _agent->destination() - transform().position();
    if (Vector3::angle(transform().forward(), toDestination) > 120.0f)
        makeOneRotationStep(toDestination);
}

bool Navigation::verifyPositionInNavmesh() {
    NavMeshAgent* ag = _agent.get();
    const Vector3 P = transform().position();
    // A body that has lost its coordinates cannot be put back anywhere; the frame step
    // reports it and tries again next frame.
    if (!P.isFinite())
        throw std::domain_error("Navigation on \"" + gameObject().name() +
                                "\": the body's position is not a number");
    inNavMesh =
        ground_.samplePosition(world().service<NavMesh>(), P, 1.0f, NavMesh::AllAreas, hitNav);
    // Two separate checks: the agent's own footing and the mesh near the body. An agent on the
    // mesh with a body too far from it gets the body moved back; an agent off the mesh and off any
    // link ends the application. inNavMesh stays false after a correction, so that frame goes on
    // to stopAndRestart().
    if (ag->isOnNavMesh() || ag->isOnOffMeshLink()) {
        if (!inNavMesh) fixThoseOutsideNavmesh();
    } else {
        platform::Debug::logError(
            "Please define a navmesh! / Place the population anchors on the soil");
        QuitGame();
    }
    return inNavMesh;
}

void Navigation::fixThoseOutsideNavmesh() {
    NavMeshAgent* ag = _agent.get();
    if (ag && ag->findClosestEdge(hitNav) && hitNav.position.isFinite()) {
        transform().setPosition(hitNav.position);
        // Sending the same destination again asks for a path from the corrected place.
        ag->setDestination(ag->destination());
        // Corrections 1 to 5 fill slots 0 to 4. After the fifth the index is 5 and the points are
        // compared: if all are about equal, the person is stuck and leaves the moving modes. The
        // sixth is not stored; it takes the index to 6, which the last line of the method turns
        // back to 0.
        const int n = indexListaCorrigidos;
        if (n <= 4) listaPontosCorrigidos[static_cast<std::size_t>(n)] = hitNav.position;
        indexListaCorrigidos = n + 1;
        if (indexListaCorrigidos == 5) {
            bool samePoint = true;
            for (const Vector3& p : listaPontosCorrigidos)
                samePoint = samePoint && Vector3::approximately(p, listaPontosCorrigidos[0]);
            if (samePoint) locomotionMode = LocomotionMode::OUTSIDE_NAVMESH;
        }
    }
    if (indexListaCorrigidos >= 6) indexListaCorrigidos = 0;
}

void Navigation::stopAndRestart() {
    NavMeshAgent* ag = _agent.get();
    const Vector3 destination = ag->destination();
    // The zero vector stands for no destination. With a real one the path is requested again and a
    // step to the right keeps the body busy meanwhile.
    if (destination != Vector3::zero()) {
        ag->setDestination(destination);
        ag->setIsStopped(false);
        stepRight();
        return;
    }
    ag->setIsStopped(true);
    if (Animator* an = animator()) an->crossFade(restartAnimation, 0.1f, layerIndex);
    const Vector3 toDestination = destination - transform().position();
    if (Vector3::angle(transform().forward(), toDestination) > 120.0f)
        makeOneRotationStep(toDestination);
}

void Navigation::moveGajo() {
    NavMeshAgent* ag = _agent.get();
    platform::Transform& body = transform();
    const Vector3 P = body.position();
    // W is how far the agent has run ahead of the body, and D is the same gap in the body's own
    // axes, x to the right and y forward. At the end the agent is placed back at P plus a share of
    // W: 9 percent once the smoothed gap exceeds RAIO, otherwise W times the body's x scale, which
    // at scale 1 is the agent's full proposal.
    const Vector3 W = ag->nextPosition() - P;
    const Vector2 D{Vector3::dot(body.right(), W), Vector3::dot(body.forward(), W)};

    const float dt = time().deltaTime;
    // At 0.02 s per frame and a ratio of 0.25, t is 0.08, so the smoothed gap closes 8 percent of
    // the difference each frame. The cap at 1 stops a frame longer than 0.25 s from overshooting.
    const float t = std::min(1.0f, dt / RACIO_ALTURA_RAIO);
    smoothDeltaPosition = {platform::Mathf::lerp(smoothDeltaPosition.x, D.x, t),
                           platform::Mathf::lerp(smoothDeltaPosition.y, D.y, t)};
    // A frame of almost no duration keeps the previous velocity, since dividing by it would give a
    // huge or infinite value.
    if (dt > 0.00001f) velocity = {smoothDeltaPosition.x / dt, smoothDeltaPosition.y / dt};

    const float speed = velocity.magnitude();
    const bool shouldMove = speed > VELOCIDADE_MINIMA && ag->remainingDistance() > RAIO;
    if (Animator* an = animator()) {
        // With RAIO at 0.5, walking plays at 0.05 below a speed of 0.001, at 0.1 below 0.002, at
        // 0.15 below 0.5 if the person should move, and otherwise at 1. The three slow rates lie
        // under the 0.4 that lateUpdate() tests, so such a person is treated there as stalled.
        if (locomotionMode == LocomotionMode::MODE_WALKING) {
            an->setBool(V::walk, shouldMove);
            if (speed < VELOCIDADE_MINIMA)
                an->setSpeed(0.05f);
            else if (speed < VELOCIDADE_MINIMA_VEZES2)
                an->setSpeed(0.1f);
            else if (shouldMove && speed < RAIO)
                an->setSpeed(0.15f);
            else
                an->setSpeed(1.0f);
        } else if (locomotionMode == LocomotionMode::MODE_RUNNING) {
            an->setBool(V::run, shouldMove);
            if (shouldMove && speed < RAIO) an->setSpeed(speed);
        }
        an->setFloat(V::velx, velocity.x);
        an->setFloat(V::vely, velocity.y);
    }

    // Pull the agent's proposal back toward the body so the two cannot drift apart.
    if (smoothDeltaPosition.magnitude() > RAIO)
        ag->setNextPosition(P + W * 0.09f);
    else
        ag->setNextPosition(P + W * body.localScale().x);

    // With radius at 0.125 the limit is a gap of 0.0625. Below it the agent is hardly leading, so
    // the body turns on the spot, and clearing podeAndar keeps lateUpdate() from steering until
    // the next physics step raises it.
    if (smoothDeltaPosition.magnitude() < 0.5f * radius) {
        stepRight();
        podeAndar = false;
    }
}

// --- animation step: root motion -----------------------------------------------------------

void Navigation::onAnimatorMove() {
    if (locomotionMode == LocomotionMode::MODE_STOPPED) return;
    Animator* an = animator();
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!an || !(an->getFloat(V::walkingSpeed) > 0.0f)) return;
    const Vector3 root = an->rootPosition();
    const NavMesh& mesh = world().service<NavMesh>();
    // Takes over the sample made on the animators' thread when it answers this same point, reach
    // and area. Copying it into ground_ happens here, on the step itself, because
    // prepareAnimatorMove() may touch only groundAhead_.
    if (groundAhead_.answers(mesh, root, kRootGroundReach, NavMesh::AllAreas)) ground_ = groundAhead_;
    platform::NavMeshHit ground;
    ground_.samplePosition(mesh, root, kRootGroundReach, NavMesh::AllAreas, ground);
    // An infinite height marks that no mesh was found within reach. The whole motion is then
    // dropped, sideways part included, so the animation cannot carry the body off the mesh.
    if (ground.position.y == platform::NavMeshHit::Infinity) return;
    transform().setPosition({root.x, ground.position.y, root.z});
}

void Navigation::prepareAnimatorMove(const Animator& evaluatedAhead) {
    // Only the animator this thread has just evaluated is read: others are another's.
    if (locomotionMode == LocomotionMode::MODE_STOPPED || animator() != &evaluatedAhead) return;
    const std::optional<Vector3> root = evaluatedAhead.rootPositionAhead();
    const NavMesh* mesh = world().findService<NavMesh>();
    if (!root || !mesh) return;
    platform::NavMeshHit ground;
    // The hit is discarded; the call is made for what groundAhead_ remembers of it.
    groundAhead_.samplePosition(*mesh, *root, kRootGroundReach, NavMesh::AllAreas, ground);
}

// --- late step -----------------------------------------------------------------------------

void Navigation::lateUpdate() {
    NavMeshAgent* ag = _agent.get();
    Animator* an = animator();
    if (!ag || !an) return;
    // Must come before the speed tests, because it may turn or stop the agent and slow the
    // animator, and the branches below read those results.
    if (moving() && podeAndar) avoidWhatIsAhead(*ag, *an);
    if (an->speed() > 1.0f) an->setSpeed(1.0f);
    if (an->speed() >= 0.4f && ag->speed() >= 0.4f) {
        if (podeAndar && locomotionMode != LocomotionMode::MODE_STOPPED &&
            Vector3::angle(transform().forward(), ag->velocity()) > 30.0f)
            makeOneRotationStep(ag->velocity());
        return;
    }
    // Reached when the animator or the agent is below 0.4. A controller without the stepRight
    // parameter gets the nothingToDo trigger instead.
    if (moving() && podeAndar) {
        if (ContainsParam(*an, V::stepRight))
            stepRight();
        else
            an->setTrigger(V::nothingToDo);
    }
}

// Blocked flags of {true, false, false} turn the velocity by 30 degrees, {true, true, false} by
// -30, and all true halts the agent.
void Navigation::avoidWhatIsAhead(NavMeshAgent& ag, Animator& an) {
    // Raised by one unit so the rays run above the ground instead of along it.
    const Vector3 origin = transform().position() + Vector3::up();
    const Vector3 v = ag.velocity();
    const float reach = 1.25f * ag.radius();
    const auto prepared = takePrepared(preparedLook_, origin, v, reach);
    const WayAhead way = prepared ? *prepared : lookAhead(origin, v, reach);
    if (!way.blocked[0]) return;
    // The clear side keeps the speed the agent had.
    for (std::size_t i = 1; i < kLookTurns.size(); ++i)
        if (!way.blocked[i]) {
            ag.setVelocity(turnedAboutVertical(v, kLookTurns[i]));
            return;
        }
    // In this class the halt lasts until startWalking(), startRunning(), stopMoving() or
    // stopAndRestart() releases the agent.
    ag.setIsStopped(true);
    ag.setVelocity(Vector3::zero());
    an.setSpeed(an.speed() * 0.9f);
}

void Navigation::prepareLateStep() {
    PreparedLook& out = preparedLook_;
    out.ready = false;
    const NavMeshAgent* ag = _agent.get();
    if (!ag || !(moving() && podeAndar)) return;
    out.from = transform().position() + Vector3::up();
    out.velocity = ag->velocity();
    // Must stay the same expression as the reach in avoidWhatIsAhead(), and likewise the origin; a
    // difference in the last bit would make every prepared answer go unused.
    out.size = 1.25f * ag->radius();
    out.sceneChanges = sceneChanges();
    out.answer = lookAhead(out.from, out.velocity, out.size);
    out.ready = true;
}

Navigation::WayAhead Navigation::lookAhead(const Vector3& origin, const Vector3& velocity,
                                           float reach) const {
    WayAhead way;
    for (std::size_t i = 0; i < kLookTurns.size(); ++i) {
        const Vector3 d = i == 0 ? velocity : turnedAboutVertical(velocity, kLookTurns[i]);
        way.blocked[i] = blocked(origin, d, reach);
        // Ways after the first clear one are not tested and keep false, so a false flag means
        // clear only if all flags before it are true.
        if (!way.blocked[i]) break;
    }
    return way;
}

bool Navigation::blocked(const Vector3& origin, const Vector3& direction, float reach) const {
    const Vector3 d = direction.normalized();
    // An agent standing still has no direction to look in and counts as unblocked, so
    // avoidWhatIsAhead() leaves it alone.
    if (d == Vector3::zero()) return false;
    return platform::Physics::raycast(world(), origin, d, reach);
}

// --- controller helpers --------------------------------------------------------------------

bool Navigation::ContainsParam(const Animator& _Anim, std::string_view _ParamName) {
    for (const auto& parameter : _Anim.parameters())
        if (parameter.name == _ParamName) return true;
    return false;
}

// Puts floats, bools and ints back to the controller's defaults. Triggers hold no default value
// and are left alone, so one already set stays pending.
void Navigation::ResetParameters(Animator& animator) {
    using Type = platform::AnimatorControllerParameterType;
    for (const auto& parameter : animator.parameters()) {
        switch (parameter.type) {
            case Type::Float:
                animator.setFloat(parameter.nameHash, parameter.defaultFloat);
                break;
            case Type::Bool:
                animator.setBool(parameter.nameHash, parameter.defaultBool);
                break;
            case Type::Int:
                animator.setInteger(parameter.nameHash, parameter.defaultInt);
                break;
            case Type::Trigger:
                break;
        }
    }
}

void Navigation::QuitGame() { platform::Application::quit(); }

// With both references gone, the physics, frame and late steps return at their first checks, and
// animator() yields null, which also ends root motion.
void Navigation::die() {
    _parent.reset();
    _agent.reset();
}

}  // namespace crowd
