/*
 * Keeps a list of the existing persons and turns a bare or partly equipped object into a walking
 * one. Construction and destruction maintain the list, each person remembering its own slot so
 * that leaving needs no search. The equipping step is separate and must be called explicitly; it
 * adds the walker before the animator and joins the two at the end.
 */
#include "crowd/population/gajo.hpp"

#include <string>

#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace crowd {

std::vector<Gajo*>& Gajo::registry() {
    static std::vector<Gajo*> persons;
    return persons;
}

// Slots move when someone leaves, so a slot or copy taken under an older count may no longer
// match.
std::uint64_t& Gajo::registryVersion() {
    static std::uint64_t version = 0;
    return version;
}

Gajo::Gajo() {
    registrySlot_ = registry().size();
    registry().push_back(this);
    ++registryVersion();
}

Gajo::~Gajo() {
    std::vector<Gajo*>& persons = registry();
    // The last person fills the gap, so order is not kept. With slots 0, 1, 2 and slot 0 leaving,
    // the person at 2 moves to 0, has its slot rewritten, and the list shrinks to two. When the
    // last one leaves, it is copied onto itself and popped.
    if (registrySlot_ < persons.size() && persons[registrySlot_] == this) {
        persons[registrySlot_] = persons.back();
        persons[registrySlot_]->registrySlot_ = registrySlot_;
        persons.pop_back();
    }
    ++registryVersion();
}

void Gajo::initializeGajo() {
    if (!getComponent<platform::NavMeshAgent>()) addComponent<platform::NavMeshAgent>();

    // Kinematic: the animation moves the body and nothing pushes it. Only the crowd's queries
    // and the triggers look at it, so it stays out of the physics simulation.
    platform::Rigidbody* body = getComponent<platform::Rigidbody>();
    if (!body) body = &addComponent<platform::Rigidbody>();
    body->setDrag(0.0f);
    body->setMass(1.0f);
    body->setAngularDrag(0.05f);
    body->setUseGravity(true);
    body->setCollisionDetectionMode(platform::CollisionDetectionMode::ContinuousDynamic);
    body->setIsKinematic(true);
    body->setQueriesOnly(true);
    body->setConstraints(platform::RigidbodyConstraints::FreezeRotationY);

    // Capsule and walker are added without looking for existing ones, so this is meant to run once
    // per object.
    auto& capsule = addComponent<platform::CapsuleCollider>();
    capsule.setIsTrigger(false);
    capsule.setCenter({0.0f, 0.65f, 0.0f});
    capsule.setRadius(0.2f);
    capsule.setHeight(1.4f);

    walker = &addComponent<WalkerAI>();
    walker->myawake();

    platform::Animator* controller = getComponent<platform::Animator>();
    if (!controller) controller = &addComponent<platform::Animator>();
    anim = controller;
    if (auto asset = platform::Resources::load<platform::AnimatorController>(
            std::string(AnimatorVocabulary::locomotionController)))
        controller->setRuntimeAnimatorController(asset);
    controller->setApplyRootMotion(true);
    controller->setCullingMode(platform::AnimatorCullingMode::CullUpdateTransforms);
    controller->setUpdateMode(platform::AnimatorUpdateMode::Normal);
    // The walker looked for a controller before there was one on a bare figure.
    if (!walker->Animacao()) walker->Animacao(controller);

    gameObject().setLayer(kLayer);
}

}  // namespace crowd
