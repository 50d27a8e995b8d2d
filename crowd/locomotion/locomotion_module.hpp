#pragma once

namespace crowd {

// Component types of locomotion, by the type names scene files use.
void registerLocomotionTypes();

}  // namespace crowd
