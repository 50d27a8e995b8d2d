#pragma once

#include <cmath>
#include <string>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/locomotion/look_at.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "tests/crowd/locomotion/locomotion_test_support.hpp"

namespace link_test {

// Citizens created as the factory creates them, on flat walkable ground 40 m across with
// two anchors, at (-8, 0, 0) and (8, 0, 0).
class LinkScene : public locomotion_test::LocomotionScene {
  protected:
    void SetUp() override {
        crowd::registerComponentTypes();
        addGround();
        buildMesh();
        for (float x : {-8.0f, 8.0f}) {
            auto& anchor = world.createGameObject("Anchor");
            anchor.transform().setPosition({x, 0.0f, 0.0f});
            crowd::CitizenFactory::anchors_Production.emplace_back(&anchor);
        }
    }

    crowd::GajoCitizen& addCitizen(const std::string& name, const platform::Vector3& position,
                                   float yawDegrees = 0.0f) {
        auto& object = world.createGameObject(name);
        object.transform().setPosition(position);
        object.transform().setRotation(platform::Quaternion::euler(0.0f, yawDegrees, 0.0f));
        auto& citizen = object.addComponent<crowd::GajoCitizen>();
        citizen.init(crowd::CitizenFactory::qtGajosSinceBeginning++, nullptr);
        crowd::CitizenFactory::listaGajos.emplace_back(&citizen);
        return citizen;
    }

    // Stops the citizen's heartbeat, for tests of the link on its own.
    static void quiet(crowd::GajoCitizen& g) { g.stopAllRoutines(); }

    static crowd::InteractionHandler& handler(crowd::GajoCitizen& g) {
        return *g.behavior->Interacao();
    }
    static crowd::WalkerAI& walkerOf(crowd::GajoCitizen& g) { return *g.walker; }
    static crowd::Navigation& navigationOf(crowd::GajoCitizen& g) {
        return *g.walker->Navigation();
    }
    static platform::Animator& controller(crowd::GajoCitizen& g) { return *g.walker->Animacao(); }
    static crowd::LookAt& facing(crowd::GajoCitizen& g) { return *g.orientation; }
    static crowd::Dispatcher& dispatcherOf(crowd::GajoCitizen& g) {
        return *g.behavior->dispatcher;
    }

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
