#pragma once

namespace crowd {

// Resets every class-wide state of this layer (and of the engine below it). Application
// start-up and every test fixture call it.
void resetClassWideState();

// Registers this layer's component types (and the engine's) with the ComponentRegistry.
void registerComponentTypes();

}  // namespace crowd
