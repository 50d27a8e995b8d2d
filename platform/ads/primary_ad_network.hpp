#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/simulated_ad_network.hpp"

namespace platform::ads {

class PrimaryBannerView;

// The primary advertising network (banners and full-screen interstitials), simulated. Its
// banners and interstitials (PrimaryBannerView, PrimaryInterstitial) ask it for adverts;
// whether a load fills is a setting.
class PrimaryAdNetwork : public SimulatedAdNetwork {
public:
    // The network's published test unit ids: safe to use in development, never billed.
    static constexpr std::string_view TestBannerUnitId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view TestInterstitialUnitId =
        "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view TestRewardedUnitId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr std::string_view TestBannerUnitIdIOS =
        "ca-app-pub-3940256099942544/2934735716";
    static constexpr std::string_view TestInterstitialUnitIdIOS =
        "ca-app-pub-3940256099942544/4411468910";
    static constexpr std::string_view TestRewardedUnitIdIOS =
        "ca-app-pub-3940256099942544/1712485313";

    // Simulation settings.
    bool fills = true;                       // loads succeed
    std::string failureMessage = "No fill";  // the message of a load that does not
    bool leavesApplication = false;          // a shown advert is tapped and leaves the app

    void initialize(std::string_view applicationId);
    bool isInitialized() const { return initialized_; }
    const std::string& applicationId() const { return applicationId_; }

    // The outcome of a load for that unit: empty when it fills, else the failure message.
    std::string loadFailure(std::string_view unitId) const;

    // The banners made for this network that are on screen now, oldest first.
    std::vector<std::shared_ptr<PrimaryBannerView>> visibleBanners() const;
    // For PrimaryBannerView::create: the network knows its banners without keeping them.
    void addBanner(const std::shared_ptr<PrimaryBannerView>& banner);

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;
    std::string_view networkName() const override { return "PrimaryAdNetwork"; }

private:
    std::vector<std::weak_ptr<PrimaryBannerView>> banners_;
    bool initialized_ = false;
    std::string applicationId_;
};

}  // namespace platform::ads
