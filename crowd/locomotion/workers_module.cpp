/*
 * Ties three component classes to the names scene files use for them; changing a string here
 * breaks scenes that hold the old one.
 */
#include "crowd/locomotion/workers_module.hpp"

#include "crowd/locomotion/gajo_follower.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/locomotion/mercadeiro.hpp"
#include "platform/core/component_registry.hpp"

namespace crowd {

void registerWorkerTypes() {
    platform::ComponentRegistry::add<Mercadeiro>("Mercadeiro");
    platform::ComponentRegistry::add<GajoWorker>("GajoWorker");
    platform::ComponentRegistry::add<GajoFollower>("GajoFollower");
}

}  // namespace crowd
