#include "crowd/class_wide.hpp"

#include "platform/class_wide.hpp"

namespace crowd {

void resetClassWideState() { platform::resetClassWideState(); }

void registerComponentTypes() { platform::registerComponentTypes(); }

}  // namespace crowd
