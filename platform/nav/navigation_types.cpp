/*
 * Adds the two navigation components to ComponentRegistry, each under a string equal to its class
 * name.
 */
#include "platform/nav/navigation_types.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"

namespace platform {

void registerNavigationTypes() {
    ComponentRegistry::add<NavMeshSource>("NavMeshSource");
    ComponentRegistry::add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace platform
