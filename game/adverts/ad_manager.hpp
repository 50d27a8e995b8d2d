#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/primary_ad_network.hpp"
#include "platform/ads/primary_ad_request.hpp"
#include "platform/ads/primary_banner_view.hpp"
#include "platform/ads/primary_interstitial.hpp"
#include "platform/ads/secondary_ad_network.hpp"
#include "platform/ads/show_result.hpp"
#include "platform/ads/video_ad_network.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

// The game's one gateway to the three advertising networks. The first manager created
// becomes `instance` and survives scene changes; a later one removes its own object. The
// networks are components of the manager's object (attached when the scene has none there).
class AdManager : public platform::Component {
  public:
    static constexpr std::int32_t RewardedVideoCredit = 500;
    static constexpr std::string_view RewardedPlacement = "rewardedVideo";

    std::shared_ptr<platform::ads::PrimaryBannerView> bannerView;
    std::shared_ptr<platform::ads::PrimaryInterstitial> normalInterstitial;
    std::shared_ptr<platform::ads::PrimaryInterstitial> videoInterstitial;  // never filled

    static inline platform::Ref<AdManager> instance;

    // Unit ids of the primary network (settings; the defaults are its test units). The
    // banner and interstitial ids serve every platform; the iOS ones are kept for a build
    // that needs them.
    std::string androidInterstitial{platform::ads::PrimaryAdNetwork::TestInterstitialUnitId};
    std::string androidBanner{platform::ads::PrimaryAdNetwork::TestBannerUnitId};
    std::string androidRewarded{platform::ads::PrimaryAdNetwork::TestRewardedUnitId};
    std::string iOSInterstitial{platform::ads::PrimaryAdNetwork::TestInterstitialUnitIdIOS};
    std::string iOSBanner{platform::ads::PrimaryAdNetwork::TestBannerUnitIdIOS};
    std::string iOSRewarded{platform::ads::PrimaryAdNetwork::TestRewardedUnitIdIOS};
    std::string videoAdId;   // game id of the video-ad network
    bool isTesting = false;  // test mode of the video-ad network
    // The placeholder test device marked in every primary request (a setting, like the ids).
    std::string testDeviceId = "PLACEHOLDER-TEST-DEVICE";

    // Paced interstitials (the shipped scenes' choice): never on two screens in a row (the
    // screen that showed one and the next), and never while the arena's fight is on. Rewarded videos, asked for by the player, are not
    // paced.
    bool paced = false;
    static constexpr const char* HeldBackInARow = "AdManager: no second interstitial in a row";
    static constexpr const char* HeldBackInAFight = "AdManager: no interstitial over a fight";

    // A completed secondary-network video, passed on once its credit is paid.
    platform::ads::AdEvent<const std::string&, int> rewardedVideoCompleted;

    AdManager();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    bool ShowInterstitial(bool video);
    void ShowInterstitial(platform::ads::PrimaryInterstitial* ad);
    void ShowSecondaryInterstitialOnly();
    void ShowPrimaryInterstitialOnly(bool video);
    void ShowVideoAdOnly();
    void adshowGameover(platform::ads::PrimaryInterstitial* ad);
    void ShowBanner();
    void HideBanner();
    void ShowInHouseAd();
    void ShowRewardedAd();
    void RequestInterstitial(bool video, bool showAfterLoaded);
    void RequestBanner();
    platform::ads::PrimaryAdRequest createAdRequest() const;

    // Network event handlers.
    void HandleAdLoaded(platform::ads::PrimaryBannerView& sender);
    void HandleAdFailedToLoad(platform::ads::PrimaryBannerView& sender, const std::string& message);
    void HandleAdOpened(platform::ads::PrimaryBannerView& sender);
    void HandleAdClosing(platform::ads::PrimaryBannerView& sender);
    void HandleAdClosed(platform::ads::PrimaryBannerView& sender);
    void HandleAdLeftApplication(platform::ads::PrimaryBannerView& sender);
    void HandleInterstitialLoaded(platform::ads::PrimaryInterstitial& sender);
    void HandleInterstitialLoadedAndShow(platform::ads::PrimaryInterstitial& sender);
    void HandleInterstitialFailedToLoad(platform::ads::PrimaryInterstitial& sender,
                                        const std::string& message);
    void HandleInterstitialOpened(platform::ads::PrimaryInterstitial& sender);
    void HandleInterstitialClosing(platform::ads::PrimaryInterstitial& sender);
    void HandleInterstitialClosed(platform::ads::PrimaryInterstitial& sender);
    void HandleInterstitialLeftApplication(platform::ads::PrimaryInterstitial& sender);
    void HandleRewardedVideoCompleted(const std::string& location, int reward);
    void AdCallbackhandler(platform::ads::ShowResult result);

    platform::ads::PrimaryAdNetwork* primaryNetwork() const { return primary_.get(); }
    platform::ads::SecondaryAdNetwork* secondaryNetwork() const { return secondary_.get(); }
    platform::ads::VideoAdNetwork* videoNetwork() const { return video_.get(); }

    static void resetClassWide() {
        instance.reset();
        lastShownScene_.reset();
    }

  private:
    template <class Network>
    Network& networkOnOwnObject();
    bool isInstance() const { return instance.get() == this; }
    // Whether a paced interstitial may show now; a held-back one is logged.
    bool mayShowInterstitial();
    // Marks an interstitial shown on this screen.
    void shownNow();
    // The screen (its scene's load handle) on which the last interstitial showed. Kept
    // across scenes, as the manager is.
    static inline std::optional<int> lastShownScene_;

    platform::Ref<platform::ads::PrimaryAdNetwork> primary_;
    platform::Ref<platform::ads::SecondaryAdNetwork> secondary_;
    platform::Ref<platform::ads::VideoAdNetwork> video_;
};

}  // namespace game
