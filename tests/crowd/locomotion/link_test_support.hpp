#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/locomotion/look_at.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "tests/crowd/locomotion/locomotion_test_support.hpp"

namespace link_test {

// Citizens equipped piece by piece as the lifecycle equips them (walker, navigation,
// controller, facing, genome, metabolism, decision engine), registered and alive, on flat
// walkable ground.
class LinkScene : public locomotion_test::LocomotionScene {
  protected:
    void SetUp() override {
        crowd::registerComponentTypes();
        addGround();
        buildMesh();
    }

    crowd::GajoCitizen& addCitizen(const std::string& name, const platform::Vector3& position,
                                   float yawDegrees = 0.0f) {
        crowd::WalkerAI& walker = addPerson(name, position);
        platform::GameObject& object = walker.gameObject();
        object.transform().setRotation(platform::Quaternion::euler(0.0f, yawDegrees, 0.0f));
        auto& citizen = object.addComponent<crowd::GajoCitizen>();
        object.addComponent<crowd::LookAt>();
        citizen.blueprint = &object.addComponent<crowd::DNA>();
        citizen.metabolism = &object.addComponent<crowd::Metabolism>();
        citizen.metabolism->blueprint = citizen.blueprint;
        citizen.id = static_cast<int>(crowd::CitizenFactory::listaGajos.size());
        walker.init(citizen);
        citizen.behavior = std::make_unique<crowd::BehaviorAI>(citizen);
        citizen.iEstado = crowd::GajoCitizen::GajoState::VIVO;
        crowd::CitizenFactory::listaGajos.push_back(&citizen);
        return citizen;
    }

    static crowd::InteractionHandler& handler(crowd::GajoCitizen& g) {
        return *g.behavior->Interacao();
    }
    static crowd::WalkerAI& walkerOf(crowd::GajoCitizen& g) {
        return *g.getComponent<crowd::WalkerAI>();
    }
    static platform::Animator& controller(crowd::GajoCitizen& g) {
        return *walkerOf(g).Animacao();
    }
    static crowd::LookAt& facing(crowd::GajoCitizen& g) { return *g.getComponent<crowd::LookAt>(); }

    // Marks the two as engaged with each other, as the actions do before a link.
    static void engage(crowd::GajoCitizen& a, crowd::GajoCitizen& b) {
        handler(a).interactingPartner(&b);
        handler(a).isInteracting = true;
        handler(b).interactingPartner(&a);
        handler(b).isInteracting = true;
    }

    // Heading about the vertical axis in degrees, from the forward direction.
    static float yaw(const crowd::GajoCitizen& g) {
        const platform::Vector3 f = g.transform().forward();
        return std::atan2(f.x, f.z) * platform::Mathf::Rad2Deg;
    }
};

}  // namespace link_test
