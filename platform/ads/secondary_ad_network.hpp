#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/show_result.hpp"
#include "platform/ads/simulated_ad_network.hpp"

namespace platform::ads {

// The secondary advertising network (interstitials and rewarded videos at named locations),
// simulated. Adverts are cached ahead and shown from the cache; whether a cache request
// fills and how a rewarded video ends are settings, and tests may set the cache directly.
class SecondaryAdNetwork : public SimulatedAdNetwork {
public:
    static constexpr std::string_view DefaultLocation = "Default";

    // Simulation settings.
    bool interstitialFills = true;
    bool rewardedVideoFills = true;
    ShowResult rewardedVideoOutcome = ShowResult::Finished;
    int rewardAmount = 0;   // what the network reports with a completed video
    bool autoCache = true;  // a shown advert is replaced in the cache by a new one
    std::string failureMessage = "No ad available";

    // Events, each with the location.
    AdEvent<const std::string&> didCacheInterstitial;
    AdEvent<const std::string&, const std::string&> didFailToLoadInterstitial;  // + message
    AdEvent<const std::string&> didDisplayInterstitial;
    AdEvent<const std::string&> didCloseInterstitial;
    AdEvent<const std::string&> didCacheRewardedVideo;
    AdEvent<const std::string&, const std::string&> didFailToLoadRewardedVideo;  // + message
    AdEvent<const std::string&> didDisplayRewardedVideo;
    AdEvent<const std::string&, int> didCompleteRewardedVideo;  // + reward amount
    AdEvent<const std::string&> didCloseRewardedVideo;

    void cacheInterstitial(std::string_view location);
    bool hasInterstitial(std::string_view location) const;
    void showInterstitial(std::string_view location);

    void cacheRewardedVideo(std::string_view location);
    bool hasRewardedVideo(std::string_view location) const;
    void showRewardedVideo(std::string_view location);

    // For tests and tools: put an advert in the cache (or take it out) at once.
    void setInterstitialReady(std::string_view location, bool ready);
    void setRewardedVideoReady(std::string_view location, bool ready);

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;
    std::string_view networkName() const override { return "SecondaryAdNetwork"; }

private:
    enum class Kind { Interstitial, RewardedVideo };
    struct Slot {
        bool cached = false;
        bool caching = false;
        bool showing = false;
    };
    using Slots = std::map<std::string, Slot, std::less<>>;

    Slots& slots(Kind kind) { return kind == Kind::Interstitial ? interstitials_ : rewarded_; }
    const Slots& slots(Kind kind) const {
        return kind == Kind::Interstitial ? interstitials_ : rewarded_;
    }
    Slot& slot(Kind kind, std::string_view location);
    bool has(Kind kind, std::string_view location) const;
    void cache(Kind kind, std::string_view location);
    void show(Kind kind, std::string_view location);
    void finishShow(Kind kind, const std::string& location, ShowResult result);

    Slots interstitials_;
    Slots rewarded_;
};

}  // namespace platform::ads
