#pragma once

namespace platform {
class World;
}

namespace game {

// When a watch-video button may be pressed: the cool-down is over and a rewarded video is
// ready on the video-ad network or on the secondary network.
class RewardedVideoGate {
  public:
    static bool open(const platform::World& world);
    static bool rewardedVideoReady(const platform::World& world);
};

}  // namespace game
