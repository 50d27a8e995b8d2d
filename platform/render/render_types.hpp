#pragma once

namespace platform {

// Registers MeshFilter, MeshRenderer, SkinnedMeshRenderer and Camera with the
// ComponentRegistry.
void registerRenderTypes();

}  // namespace platform
