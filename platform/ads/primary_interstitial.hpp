#pragma once

#include <memory>
#include <string>

#include "platform/ads/primary_ad_request.hpp"
#include "platform/ads/primary_ad_unit.hpp"

namespace platform::ads {

// A full-screen advert of the primary network. It is shown once: after it closes it is no
// longer loaded, and a new one must be made for the next showing.
class PrimaryInterstitial : public PrimaryAdUnit<PrimaryInterstitial> {
public:
    static std::shared_ptr<PrimaryInterstitial> create(PrimaryAdNetwork& network,
                                                       std::string unitId);

    void loadAd(const PrimaryAdRequest& request);
    bool isLoaded() const { return loaded_ && !destroyed_; }
    // Shows the advert if one has loaded; otherwise it is only logged.
    void show();
    // Drops it; answers still on their way are not delivered.
    void destroy();

    bool isShowing() const { return showing_; }

private:
    PrimaryInterstitial(PrimaryAdNetwork& network, std::string unitId);

    bool showing_ = false;
    int advert_ = 0;  // the network's id of it while on screen
};

}  // namespace platform::ads
