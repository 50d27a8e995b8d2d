#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/primary_ad_network.hpp"
#include "platform/core/ref.hpp"

namespace platform::ads {

// What a banner and an interstitial of the primary network share: the unit they load for,
// their events, and answers that arrive through the frame loop unless a later load or a
// destroy overtook them.
template <class Self>
class PrimaryAdUnit : public std::enable_shared_from_this<Self> {
  public:
    AdEvent<Self&> onAdLoaded;
    AdEvent<Self&, const std::string&> onAdFailedToLoad;
    AdEvent<Self&> onAdOpening;
    AdEvent<Self&> onAdClosed;
    AdEvent<Self&> onAdLeavingApplication;

    bool isDestroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }

  protected:
    PrimaryAdUnit(PrimaryAdNetwork& network, std::string unitId)
        : network_(network), unitId_(std::move(unitId)) {}

    bool current(int generation) const { return !destroyed_ && generation == generation_; }

    // A new load: it fills, or fails as the network is set to for this unit.
    void answerLoad(PrimaryAdNetwork& network) {
        const int generation = ++generation_;
        loaded_ = false;
        network.answer(
            [self = this->shared_from_this(), generation, failure = network.loadFailure(unitId_)] {
                if (!self->current(generation)) return;
                if (failure.empty()) {
                    self->loaded_ = true;
                    self->onAdLoaded.raise(*self);
                } else {
                    self->onAdFailedToLoad.raise(*self, failure);
                }
            });
    }
    // The advert opened (and left the application when the network says so).
    void answerOpening(PrimaryAdNetwork& network) {
        network.answer([self = this->shared_from_this(), generation = generation_,
                        leaves = network.leavesApplication] {
            if (!self->current(generation)) return;
            self->onAdOpening.raise(*self);
            if (leaves) self->onAdLeavingApplication.raise(*self);
        });
    }

    Ref<PrimaryAdNetwork> network_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int generation_ = 0;  // of the latest load; older answers are dropped
};

}  // namespace platform::ads
