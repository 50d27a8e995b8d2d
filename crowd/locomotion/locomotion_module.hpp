#pragma once

namespace crowd {

// Class-wide state of the locomotion classes, back to its first-use values.
void resetLocomotionClassWide();

// Component types of locomotion, by the type names scene files use.
void registerLocomotionTypes();

}  // namespace crowd
