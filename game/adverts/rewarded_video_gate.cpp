/*
 * Decides whether a rewarded video can be started now: the cool-down in Timer::Totaltime must have
 * run out, and one of two networks must have a video ready.
 */
#include "game/adverts/rewarded_video_gate.hpp"

#include "game/adverts/ad_manager.hpp"
#include "game/city/timer.hpp"
#include "platform/ads/secondary_ad_network.hpp"
#include "platform/ads/video_ad_network.hpp"
#include "platform/core/world.hpp"

namespace game {

bool RewardedVideoGate::open(const platform::World& world) {
    return Timer::Totaltime <= 0.0f && rewardedVideoReady(world);
}

bool RewardedVideoGate::rewardedVideoReady(const platform::World& world) {
    using namespace platform::ads;
    auto* video = world.findObjectOfType<VideoAdNetwork>();
    // A missing network component counts as not ready, so the secondary network is then asked.
    if (video && video->isReady(AdManager::RewardedPlacement)) return true;
    auto* secondary = world.findObjectOfType<SecondaryAdNetwork>();
    return secondary && secondary->hasRewardedVideo(SecondaryAdNetwork::DefaultLocation);
}

}  // namespace game
