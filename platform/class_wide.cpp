#include "platform/class_wide.hpp"

#include "platform/ads/ad_types.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/prefs/prefs.hpp"

namespace platform {

void resetClassWideState() {
    Debug::resetClassWide();
    Random::resetClassWide();
    Layers::resetClassWide();
    Resources::resetClassWide();
    Application::resetClassWide();
    Prefs::resetClassWide();
}

void registerComponentTypes() { ads::registerAdTypes(); }

}  // namespace platform
