/*
 * Ties the string "Terrain" to the Terrain class when registerTerrainTypes() is called.
 */
#include "platform/terrain/terrain_types.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/terrain/terrain.hpp"

namespace platform {

void registerTerrainTypes() { ComponentRegistry::add<Terrain>("Terrain"); }

}  // namespace platform
