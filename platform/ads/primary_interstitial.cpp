/*
 * Takes a full-screen advert through load, show and close. loaded_ means ready to show and
 * showing_ means on screen; show swaps one for the other, and the close callback clears showing_.
 * After that, loadAd is accepted again on the same object. destroy ends the cycle for good.
 */
#include "platform/ads/primary_interstitial.hpp"

#include "platform/ads/primary_ad_network.hpp"
#include "platform/core/debug.hpp"

namespace platform::ads {

std::shared_ptr<PrimaryInterstitial> PrimaryInterstitial::create(PrimaryAdNetwork& network,
                                                                 std::string unitId) {
    // Ownership by a shared_ptr is required, since loading and showing both call shared_from_this.
    return std::shared_ptr<PrimaryInterstitial>(
        new PrimaryInterstitial(network, std::move(unitId)));
}

PrimaryInterstitial::PrimaryInterstitial(PrimaryAdNetwork& network, std::string unitId)
    : PrimaryAdUnit(network, std::move(unitId)) {}

void PrimaryInterstitial::loadAd(const PrimaryAdRequest& request) {
    PrimaryAdNetwork* net = network_.get();
    if (!net || destroyed_) {
        Debug::logWarning("PrimaryInterstitial: load of " + unitId_ +
                          " ignored: the interstitial or its network is gone");
        return;
    }
    // A load now would raise the generation, the close callback would then be dropped as outdated,
    // and showing_ would stay true.
    if (showing_) {
        net->say("load interstitial " + unitId_ + " ignored: it is on screen");
        return;
    }
    net->say("load interstitial " + unitId_ + " with " + request.describe());
    answerLoad(*net);
}

void PrimaryInterstitial::show() {
    PrimaryAdNetwork* net = network_.get();
    if (!net) return;
    if (!isLoaded()) {
        net->say("show interstitial " + unitId_ + ": not loaded");
        return;
    }
    net->say("show interstitial " + unitId_);
    // The advert is used up as soon as it is shown, so a second show reports it as not loaded.
    loaded_ = false;
    showing_ = true;
    answerOpening(*net);
    advert_ = net->showAdvert(ShownAdvert::Kind::Interstitial, "", ShowResult::Finished,
                              [self = shared_from_this(), generation = generation_](ShowResult) {
                                  // After destroy this returns early, so no close event follows.
                                  if (!self->current(generation)) return;
                                  self->showing_ = false;
                                  self->advert_ = 0;
                                  self->onAdClosed.raise(*self);
                              });
}

void PrimaryInterstitial::destroy() {
    if (auto* net = network_.get()) {
        net->say("destroy interstitial " + unitId_);
        // advert_ is 0 when nothing is on screen, so there is nothing to withdraw.
        if (advert_) net->withdrawAdvert(advert_);
    }
    advert_ = 0;
    destroyed_ = true;
    loaded_ = false;
    showing_ = false;
}

}  // namespace platform::ads
