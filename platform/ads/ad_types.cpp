/*
 * Scene files refer to the networks by these strings, so changing one breaks existing scenes, and
 * registration has to precede reading them.
 */
#include "platform/ads/ad_types.hpp"

#include "platform/ads/primary_ad_network.hpp"
#include "platform/ads/secondary_ad_network.hpp"
#include "platform/ads/video_ad_network.hpp"
#include "platform/core/component_registry.hpp"

namespace platform::ads {

void registerAdTypes() {
    ComponentRegistry::add<PrimaryAdNetwork>("PrimaryAdNetwork");
    ComponentRegistry::add<SecondaryAdNetwork>("SecondaryAdNetwork");
    ComponentRegistry::add<VideoAdNetwork>("VideoAdNetwork");
}

}  // namespace platform::ads
