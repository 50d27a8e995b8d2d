#pragma once

#include <memory>
#include <string>

#include "platform/ads/primary_ad_request.hpp"
#include "platform/ads/primary_ad_unit.hpp"

namespace platform::ads {

enum class AdPosition { Top, Bottom };

// Banner sizes in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize standardBanner() { return {320, 50}; }
};

// A banner of the primary network. It shows its advert as soon as one has loaded, unless
// hidden. Events arrive through the frame loop, after the call that caused them.
class PrimaryBannerView : public PrimaryAdUnit<PrimaryBannerView> {
public:
    static std::shared_ptr<PrimaryBannerView> create(PrimaryAdNetwork& network, std::string unitId,
                                                     AdSize size, AdPosition position);

    void loadAd(const PrimaryAdRequest& request);
    void show();
    void hide();
    // Drops the banner; answers still on their way are not delivered.
    void destroy();
    // The user taps the banner: it opens its page (leaving the app when the network says so)
    // and closes it again.
    void click();

    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    PrimaryBannerView(PrimaryAdNetwork& network, std::string unitId, AdSize size,
                      AdPosition position);

    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
};

}  // namespace platform::ads
