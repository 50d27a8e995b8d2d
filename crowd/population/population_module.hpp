#pragma once

namespace crowd {

// Class-wide state of the population classes, back to its first-use values.
void resetPopulationClassWide();

// Component types of the population, by the type names scene files use.
void registerPopulationTypes();

}  // namespace crowd
