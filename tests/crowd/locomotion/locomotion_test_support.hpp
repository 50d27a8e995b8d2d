#pragma once

#include <gtest/gtest.h>

#include <string>

#include "crowd/class_wide.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace locomotion_test {

struct CrowdReset {
    CrowdReset() { crowd::resetClassWideState(); }
    ~CrowdReset() { crowd::resetClassWideState(); }
};

// A headless scene with walkable ground and people equipped as the crowd equips them.
class LocomotionScene : public ::testing::Test {
  protected:
    CrowdReset reset;
    platform::World world;

    // Flat ground whose top lies at y = 0, size x size metres around the origin.
    void addGround(float size = 40.0f) {
        auto& ground = world.createGameObject("Ground");
        ground.transform().setPosition({0.0f, -0.1f, 0.0f});
        auto& source = ground.addComponent<platform::NavMeshSource>();
        source.setSize({size, 0.2f, size});
    }

    // A solid box that rays and sweeps meet; cut out of the mesh too when asked.
    platform::GameObject& addBox(const std::string& name, const platform::Vector3& center,
                                 const platform::Vector3& size, bool obstacle) {
        auto& box = world.createGameObject(name);
        box.transform().setPosition(center);
        box.addComponent<platform::BoxCollider>().setSize(size);
        if (obstacle) {
            auto& source = box.addComponent<platform::NavMeshSource>();
            source.setKind(platform::NavMeshSource::Kind::Obstacle);
            source.setSize(size);
        }
        return box;
    }

    platform::NavMesh& buildMesh() { return platform::NavMesh::build(world); }

    // A person as the crowd's set-up equips one: agent, kinematic body, capsule, the
    // people's controller with root motion, the layer "Gajos", and a wired-up walker.
    crowd::WalkerAI& addPerson(const std::string& name, const platform::Vector3& position,
                               float agentRadius = 0.5f) {
        auto& object = world.createGameObject(name);
        object.transform().setPosition(position);
        object.addComponent<platform::NavMeshAgent>().setRadius(agentRadius);
        auto& body = object.addComponent<platform::Rigidbody>();
        body.setIsKinematic(true);
        body.setUseGravity(true);
        auto& capsule = object.addComponent<platform::CapsuleCollider>();
        capsule.setCenter({0.0f, 0.65f, 0.0f});
        capsule.setRadius(0.2f);
        capsule.setHeight(1.4f);
        auto& animator = object.addComponent<platform::Animator>();
        animator.setRuntimeAnimatorController(
            platform::Resources::load<platform::AnimatorController>(
                "Folkvale/Animators/LocomotionController"));
        animator.setApplyRootMotion(true);
        object.setLayer(platform::Layers::define("Gajos"));
        auto& walker = object.addComponent<crowd::WalkerAI>();
        walker.myawake();
        return walker;
    }

    static crowd::Navigation& nav(crowd::WalkerAI& walker) { return *walker.Navigation(); }
    static platform::NavMeshAgent& agent(crowd::WalkerAI& walker) {
        return *walker.Navigation()->agent();
    }
    static platform::Animator& animator(crowd::WalkerAI& walker) {
        return *walker.gameObject().getComponent<platform::Animator>();
    }
};

}  // namespace locomotion_test
