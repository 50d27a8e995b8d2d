#pragma once

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/world.hpp"

namespace crowd::test_support {

// A citizen as the lifecycle equips it (genome and metabolism components), registered in
// the citizen registry, alive, with every genome bit 0 unless the test sets them.
inline GajoCitizen& makeCitizen(platform::World& world, int id) {
    auto& object = world.createGameObject("Gajo " + std::to_string(id));
    auto& citizen = object.addComponent<GajoCitizen>();
    citizen.blueprint = &object.addComponent<DNA>();
    citizen.metabolism = &object.addComponent<Metabolism>();
    citizen.metabolism->blueprint = citizen.blueprint;
    citizen.id = id;
    citizen.iEstado = GajoCitizen::GajoState::VIVO;
    CitizenFactory::listaGajos.push_back(&citizen);
    return citizen;
}

}  // namespace crowd::test_support
