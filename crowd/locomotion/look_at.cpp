/*
 * Turns a linked citizen's body toward its partner. rotateBodyToPartner drives it:
 * determinesOrientation measures the facing and sets isRotating and the animation speed, the
 * navigation then turns the body a step, and snapToInteractor corrects the rest once the
 * controller's frenteAFrente flag is up. While isRotating holds, onAnimatorMove also puts the
 * animator's target pose on the body. start must run first, since the other methods use the
 * handles it fetches.
 */
#include "crowd/locomotion/look_at.hpp"

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_checks.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"

namespace crowd {

namespace {

using V = AnimatorVocabulary;

// The partner while the citizen is engaged in a link with one, else null.
GajoCitizen* engagedPartner(const GajoCitizen* g) {
    if (!g || !g->behavior) return nullptr;
    const InteractionHandler* h = g->behavior->Interacao();
    if (!h || !h->isInteracting) return nullptr;
    return h->interactingPartner();
}

}  // namespace

void LookAt::start() {
    // Only the height is held now: the body may turn toward its partner.
    if (auto* body = getComponent<platform::Rigidbody>())
        body->setConstraints(platform::RigidbodyConstraints::FreezePositionY);
    gajo = getComponent<GajoCitizen>();
    anim = getComponent<platform::Animator>();
}

void LookAt::rotateBodyToPartner() {
    GajoCitizen* partner = engagedPartner(gajo.get());
    // Outside a link isRotating and the animation speed keep their last values.
    if (!partner) return;
    determinesOrientation();
    if (isRotating) {
        WalkerAI* w = walkerOf(gajo.get());
        if (crowd::Navigation* nav = w ? w->Navigation() : nullptr)
            nav->makeOneRotationStep(partner->transform().position() - transform().position());
    } else if (platform::Animator* a = anim.get()) {
        a->setSpeed(1.0f);
    }
    // Uses the measure determinesOrientation has just stored, so the order of the two calls
    // matters.
    snapToInteractor(dotOrientacoes);
}

void LookAt::determinesOrientation() {
    const GajoCitizen* partner = gajo && gajo->behavior && gajo->behavior->Interacao()
                                     ? gajo->behavior->Interacao()->interactingPartner()
                                     : nullptr;
    platform::Animator* a = anim.get();
    if (!partner || !a) return;

    const platform::Vector3 p = transform().position();
    const platform::Vector3 q = partner->transform().position();
    const platform::Vector3 f = transform().forward();
    const platform::Vector3 g = partner->transform().forward();
    // Negative when facing the partner. The offset is not normalised, so the value also grows with
    // distance: looking straight at a partner 2 away gives -2, and at one 0.5 away -0.5.
    const float d = platform::Vector3::dot(f, p - q);
    dotOrientacoes = d;
    float measure = d;
    // Facing a partner that turns away: stepping both forward takes them apart.
    if (d < -0.1f && platform::Vector3::distance(p + f * 0.01f, q + g * 0.01f) >
                         platform::Vector3::distance(p, q)) {
        // Beyond every threshold: it picks the fastest turn below and makes snapToInteractor face
        // the partner at once.
        dotOrientacoes = 999.0f;
        measure = 999.0f;
    }

    // Once raised, the flag ends the turning whatever the measure says; InteractionHandler::stop
    // lowers it.
    if (a->getBool(V::frenteAFrente)) {
        a->setSpeed(1.0f);
        isRotating = false;
        return;
    }
    // The bands run from facing away to facing: 0.4 plays at 2.5, -0.5 at 1.25, -0.95 at 1.05, and
    // -2 counts as face to face.
    if (measure > 0.0f) {
        a->setSpeed(2.5f);
        isRotating = true;
    } else if (measure > -0.925f) {
        a->setSpeed(1.25f);
        isRotating = true;
    } else if (measure > -1.001f) {
        a->setSpeed(1.05f);
        isRotating = true;
    } else {
        a->setSpeed(1.0f);
        isRotating = false;
        a->setBool(V::frenteAFrente, true);
    }
}

void LookAt::snapToInteractor(float dot) {
    platform::Animator* a = anim.get();
    if (!a || !a->getBool(V::frenteAFrente)) return;
    const GajoCitizen* partner = gajo && gajo->behavior && gajo->behavior->Interacao()
                                     ? gajo->behavior->Interacao()->interactingPartner()
                                     : nullptr;
    if (!partner) return;
    const platform::Vector3 q = partner->transform().position();
    targetDir = q - transform().position();
    // Flattened so that the gradual turn below keeps the body upright.
    targetDir.y = 0.0f;
    // A partner at the same spot, or straight above or below, gives no direction to turn to.
    if (targetDir == platform::Vector3::zero()) return;
    // A measure of -2 turns the body in one call, while 0.1 goes on to the small steps below.
    if (dot < -0.25f || dot > 0.25f) {
        transform().lookAt(q);
        return;
    }
    // Scaled by the frame time: a frame of 0.02 seconds turns by at most 0.01 of rotateTowards'
    // angle unit.
    speed = 0.5f;
    transform().setRotation(platform::Quaternion::rotateTowards(
        transform().rotation(), platform::Quaternion::lookRotation(targetDir),
        speed * time().deltaTime));
}

void LookAt::onAnimatorMove() {
    // Its own flag first: most bodies are not turning, and the handles cost a visit each.
    if (!isRotating) return;
    platform::Animator* a = anim.get();
    // isRotating can still be up after a link has ended, so the link is checked again before the
    // body is moved.
    if (!a || !engagedPartner(gajo.get())) return;
    transform().setRotation(a->targetRotation());
    transform().setPosition(a->targetPosition());
}

}  // namespace crowd
