#pragma once

namespace platform {

// Registers AudioSource and AudioListener with the ComponentRegistry.
void registerAudioTypes();

}  // namespace platform
