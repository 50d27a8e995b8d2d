/*
 * Holds the settings and state of the simulated primary network and decides how a load ends.
 * Banners and interstitials ask loadFailure when a load starts and take an empty string as
 * success. Banners are remembered through weak pointers, so being listed here does not keep one
 * alive.
 */
#include "platform/ads/primary_ad_network.hpp"

#include <nlohmann/json.hpp>

#include "platform/ads/primary_banner_view.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform::ads {

void PrimaryAdNetwork::initialize(std::string_view applicationId) {
    say("initialize with application id \"" + std::string(applicationId) + "\"");
    initialized_ = true;
    applicationId_ = std::string(applicationId);
}

std::string PrimaryAdNetwork::loadFailure(std::string_view unitId) const {
    // An empty unit id fails even when fills is true.
    if (unitId.empty()) return "Invalid request: the ad unit id is empty";
    // failureMessage must not be empty, because an empty result means the load filled.
    return fills ? std::string() : failureMessage;
}

std::vector<std::shared_ptr<PrimaryBannerView>> PrimaryAdNetwork::visibleBanners() const {
    std::vector<std::shared_ptr<PrimaryBannerView>> out;
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->isVisible()) out.push_back(banner);
    return out;
}

void PrimaryAdNetwork::addBanner(const std::shared_ptr<PrimaryBannerView>& banner) {
    // Expired entries are removed only here, so visibleBanners still has to lock and test each
    // one.
    std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
    banners_.push_back(banner);
}

void PrimaryAdNetwork::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    SimulatedAdNetwork::deserialize(settings, reader);
    reader.read(settings, "fills", fills);
    reader.read(settings, "failureMessage", failureMessage);
    reader.read(settings, "leavesApplication", leavesApplication);
}

}  // namespace platform::ads
