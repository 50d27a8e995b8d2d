#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/primary_ad_request.hpp"
#include "platform/core/ref.hpp"

namespace platform::ads {

class PrimaryAdNetwork;

// A full-screen advert of the primary network. It is shown once: after it closes it is no
// longer loaded, and a new one must be made for the next showing.
class PrimaryInterstitial : public std::enable_shared_from_this<PrimaryInterstitial> {
public:
    static std::shared_ptr<PrimaryInterstitial> create(PrimaryAdNetwork& network,
                                                       std::string unitId);

    AdEvent<PrimaryInterstitial&> onAdLoaded;
    AdEvent<PrimaryInterstitial&, const std::string&> onAdFailedToLoad;
    AdEvent<PrimaryInterstitial&> onAdOpening;
    AdEvent<PrimaryInterstitial&> onAdClosed;
    AdEvent<PrimaryInterstitial&> onAdLeavingApplication;

    void loadAd(const PrimaryAdRequest& request);
    bool isLoaded() const { return loaded_ && !destroyed_; }
    // Shows the advert if one has loaded; otherwise it is only logged.
    void show();
    // Drops it; answers still on their way are not delivered.
    void destroy();

    bool isShowing() const { return showing_; }
    bool isDestroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }

private:
    PrimaryInterstitial(PrimaryAdNetwork& network, std::string unitId);
    bool current(int generation) const { return !destroyed_ && generation == generation_; }

    Ref<PrimaryAdNetwork> network_;
    std::string unitId_;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    int generation_ = 0;
    int advert_ = 0;  // the network's id of it while on screen
};

}  // namespace platform::ads
