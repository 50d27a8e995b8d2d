/*
 * Runs a banner from load to tap, with flags deciding whether it counts as visible. Calls change
 * the flags at once, while load and tap events come later through the network. Each delayed answer
 * carries the generation of its load and is dropped if a newer load or destroy came first.
 */
#include "platform/ads/primary_banner_view.hpp"

#include "platform/ads/primary_ad_network.hpp"
#include "platform/core/debug.hpp"

namespace platform::ads {

std::shared_ptr<PrimaryBannerView> PrimaryBannerView::create(PrimaryAdNetwork& network,
                                                             std::string unitId, AdSize size,
                                                             AdPosition position) {
    // The private constructor rules out make_shared. The banner must be owned by a shared_ptr
    // before its first load, because answerLoad calls shared_from_this.
    auto banner = std::shared_ptr<PrimaryBannerView>(
        new PrimaryBannerView(network, std::move(unitId), size, position));
    network.addBanner(banner);
    return banner;
}

PrimaryBannerView::PrimaryBannerView(PrimaryAdNetwork& network, std::string unitId, AdSize size,
                                     AdPosition position)
    : PrimaryAdUnit(network, std::move(unitId)), size_(size), position_(position) {}

void PrimaryBannerView::loadAd(const PrimaryAdRequest& request) {
    PrimaryAdNetwork* net = network_.get();
    if (!net || destroyed_) {
        Debug::logWarning("PrimaryBannerView: load of " + unitId_ +
                          " ignored: the banner or its network is gone");
        return;
    }
    net->say("load banner " + unitId_ + " " + std::to_string(size_.width) + "x" +
             std::to_string(size_.height) + (position_ == AdPosition::Top ? " top" : " bottom") +
             " with " + request.describe());
    // Clears loaded_ at once, so a reloaded banner is not visible until the new answer arrives.
    answerLoad(*net);
}

void PrimaryBannerView::show() {
    if (auto* net = network_.get()) net->say("show banner " + unitId_);
    // Only the flag changes, so show and hide also work before a load has filled.
    hidden_ = false;
}

void PrimaryBannerView::hide() {
    if (auto* net = network_.get()) net->say("hide banner " + unitId_);
    hidden_ = true;
}

void PrimaryBannerView::destroy() {
    if (auto* net = network_.get()) net->say("destroy banner " + unitId_);
    // Makes current return false for every generation, which silences answers still waiting.
    destroyed_ = true;
    loaded_ = false;
}

void PrimaryBannerView::click() {
    PrimaryAdNetwork* net = network_.get();
    if (!net || !isVisible()) return;
    net->say("banner " + unitId_ + " tapped");
    answerOpening(*net);
    // The captured generation drops the close event if the banner is reloaded or destroyed before
    // the delay ends.
    net->post(net->closeDelay(), [self = shared_from_this(), generation = generation_] {
        if (self->current(generation)) self->onAdClosed.raise(*self);
    });
}

}  // namespace platform::ads
