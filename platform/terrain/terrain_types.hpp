#pragma once

namespace platform {

// Registers Terrain with the ComponentRegistry.
void registerTerrainTypes();

}  // namespace platform
