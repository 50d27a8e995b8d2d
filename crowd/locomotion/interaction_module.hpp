#pragma once

namespace crowd {

// Class-wide state of the link, dispatcher and facing classes, back to its first-use values.
void resetInteractionClassWide();

// Component types (Dispatcher, LookAt) and the controller state behaviour
// (ResetVariablesInteraction), by the type names scene and controller files use.
void registerInteractionTypes();

}  // namespace crowd
