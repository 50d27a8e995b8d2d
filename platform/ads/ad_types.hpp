#pragma once

namespace platform::ads {

// Registers the simulated advertising networks under their type names, for scene files.
void registerAdTypes();

}  // namespace platform::ads
