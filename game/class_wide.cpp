#include "game/class_wide.hpp"

#include "platform/class_wide.hpp"

namespace game {

void resetClassWideState() { platform::resetClassWideState(); }

void registerComponentTypes() { platform::registerComponentTypes(); }

}  // namespace game
