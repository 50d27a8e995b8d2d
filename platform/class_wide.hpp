#pragma once

namespace platform {

// Resets every class-wide state of the engine (log capture, random generator, layers,
// resource cache, application flags, stored-preference handle, the crowd's reference
// switch). Application start-up and every test fixture call it.
void resetClassWideState();

// Registers the engine's own component types with the ComponentRegistry.
void registerComponentTypes();

}  // namespace platform
