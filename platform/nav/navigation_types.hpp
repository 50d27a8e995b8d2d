#pragma once

namespace platform {

// Registers NavMeshSource and NavMeshAgent with the component type registry.
void registerNavigationTypes();

}  // namespace platform
