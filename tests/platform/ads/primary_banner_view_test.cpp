/*
 * Exercises a banner ad against a simulated network whose flags decide whether requests are filled
 * and whether a tap leaves the application. Requests and taps answer on later frames, so the tests
 * step the world before reading the recorded events. The network also lists the banners on screen
 * without keeping them alive.
 */
#include "platform/ads/primary_banner_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/primary_ad_network.hpp"
#include "support/world_test.hpp"

using namespace platform;
using namespace platform::ads;

namespace {

class PrimaryBannerViewTest : public testing_support::WorldTest {
protected:
    // The handlers write into one list, so a test can check the order of events as well as their
    // presence. They are added in the body, when that list has been built.
    PrimaryBannerViewTest()
        : network(world.createGameObject("Ads").addComponent<PrimaryAdNetwork>()),
          banner(PrimaryBannerView::create(network, "banner-unit", AdSize::standardBanner(),
                                           AdPosition::Top)) {
        banner->onAdLoaded.add([this](PrimaryBannerView&) { events.push_back("loaded"); });
        banner->onAdFailedToLoad.add(
            [this](PrimaryBannerView&, const std::string& m) { events.push_back("failed: " + m); });
        banner->onAdOpening.add([this](PrimaryBannerView&) { events.push_back("opening"); });
        banner->onAdClosed.add([this](PrimaryBannerView&) { events.push_back("closed"); });
        banner->onAdLeavingApplication.add(
            [this](PrimaryBannerView&) { events.push_back("left"); });
    }

    // Declared before the banner because members are initialised in this order and the banner is
    // created from the network.
    PrimaryAdNetwork& network;
    std::shared_ptr<PrimaryBannerView> banner;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PrimaryBannerViewTest, ALoadedBannerIsOnScreenUntilHidden) {
    banner->loadAd({});
    // Loading is a request: nothing is on screen until a later step delivers the answer.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(Debug::contains(
        "PrimaryAdNetwork: load banner banner-unit 320x50 top with test devices [], keywords [], "
        "child-directed unset, extras {}"));
    world.step();
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_TRUE(banner->isVisible());
    banner->hide();
    EXPECT_FALSE(banner->isVisible());
    banner->show();
    EXPECT_TRUE(banner->isVisible());
}

TEST_F(PrimaryBannerViewTest, ATapOpensLeavesAndClosesInThatOrder) {
    network.leavesApplication = true;
    banner->loadAd({});
    world.step();
    banner->click();
    // The tap has added nothing yet; its events arrive over the following frames.
    EXPECT_EQ(events, Events{"loaded"});
    world.runFrames(2);
    EXPECT_EQ(events, (Events{"loaded", "opening", "left", "closed"}));
}

TEST_F(PrimaryBannerViewTest, AFailedOrDestroyedBannerShowsNothing) {
    // An unfilled request reports the failure and leaves the banner off screen. The network is
    // then set to fill again, so the silence after destroy() is not due to a lack of ads.
    network.fills = false;
    banner->loadAd({});
    world.step();
    EXPECT_EQ(events, Events{"failed: No fill"});
    EXPECT_FALSE(banner->isVisible());

    network.fills = true;
    banner->loadAd({});
    // Destroyed while its request is still under way, so the answer must not reach the handlers or
    // bring the banner up.
    banner->destroy();
    world.runFrames(2);
    EXPECT_EQ(events, Events{"failed: No fill"});
    EXPECT_FALSE(banner->isVisible());
    banner->click();  // nothing on screen to tap
    world.runFrames(2);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(PrimaryBannerViewTest, TheNetworkKnowsWhichOfItsBannersAreOnScreen) {
    auto other = PrimaryBannerView::create(network, "other", AdSize{468, 60}, AdPosition::Bottom);
    EXPECT_TRUE(network.visibleBanners().empty()) << "none has loaded";
    banner->loadAd({});
    other->loadAd({});
    world.step();
    // The list holds loaded banners in the order they were created, which is also the order they
    // were loaded here.
    EXPECT_EQ(network.visibleBanners(),
              (std::vector<std::shared_ptr<PrimaryBannerView>>{banner, other}));
    banner->hide();
    EXPECT_EQ(network.visibleBanners(), std::vector<std::shared_ptr<PrimaryBannerView>>{other});
    banner->show();
    // The test still holds this banner, so it leaves the list through destroy(), not through its
    // lifetime.
    other->destroy();
    EXPECT_EQ(network.visibleBanners(), std::vector<std::shared_ptr<PrimaryBannerView>>{banner});
    // Drops the last owner while the banner is showing, so it must vanish from the list without a
    // call to hide() or destroy().
    banner.reset();  // the network does not keep a banner nobody holds
    EXPECT_TRUE(network.visibleBanners().empty());
}
