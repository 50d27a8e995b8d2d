/*
 * Checks the adverts that the window draws over a game: full-screen panels with close and skip
 * buttons, and banner strips at an edge. Each test shows an advert through one of the two
 * networks, runs frames of the front end, and compares pixels of the captured picture, the order
 * of the networks' events and the number of presses that got through to the game. Input is queued
 * with click() and takes effect when shoot() runs the next frames. The fixture owns the front end,
 * which has to be open before a picture can be taken.
 */
#include "platform/window/advert_panel.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/primary_ad_network.hpp"
#include "platform/ads/primary_banner_view.hpp"
#include "platform/ads/primary_interstitial.hpp"
#include "platform/ads/secondary_ad_network.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/window/front_end.hpp"
#include "support/window_scene.hpp"
#include "support/world_test.hpp"
#include "support/window_events.hpp"

using namespace platform;
using namespace platform::ads;
using window_test::click;
using window_test::near;
using window_test::windowX;
using window_test::windowY;

// Its own namespace, tests too: the window tests are compiled as one.
namespace advert_panel_test {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
const Vector2 kScreen{kWidth, kHeight};

// Counts the presses that reach the game's own button, which shows whether an advert on top let
// one through.
class Counter : public Component {
  public:
    int presses = 0;
    Counter() {
        registerOperation("Pressed", [this] { ++presses; });
    }
};

using Events = std::vector<std::string>;

// A red cube before "Main Camera" under a game button as large as the screen; the networks
// come after the window opened, as a scene's would.
class AdvertPanelTest : public testing_support::WorldTest {
  protected:
    // Builds the scene, then the window, then the networks. The handlers added last write into one
    // list, so a single comparison checks both which events came and their order.
    void SetUp() override {
        // Skipping returns from SetUp and leaves the test body out, so nothing below may be relied
        // on in TearDown.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        Camera& eye = window_test::addMainCamera(world, {0.0f, 3.0f, -6.0f}, {0.0f, 0.5f, 0.0f});
        counter = &eye.gameObject().addComponent<Counter>();
        window_test::addRedCube(world, {0.0f, 0.5f, 0.0f});

        auto& canvas = world.createGameObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        auto& everywhere = world.createGameObject("Everywhere");
        everywhere.transform().setParent(&canvas.transform());
        auto& rect = everywhere.addComponent<RectTransform>();
        // Anchors at opposite corners with no extra size make the rectangle equal to the screen,
        // so any press not taken by an advert lands on this button.
        rect.setAnchorMin({0.0f, 0.0f});
        rect.setAnchorMax({1.0f, 1.0f});
        rect.setSizeDelta({0.0f, 0.0f});
        // With an alpha of 0 the image takes the whole screen without tinting the pixels that the
        // tests compare.
        everywhere.addComponent<Image>().setColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
        everywhere.addComponent<Button>().bind(eye.gameObject(), "Pressed");

        FrontEndOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        frontEnd = std::make_unique<FrontEnd>(world, options);
        ASSERT_TRUE(frontEnd->isOpen());

        auto& ads = world.createGameObject("Ads");
        primary = &ads.addComponent<PrimaryAdNetwork>();
        secondary = &ads.addComponent<SecondaryAdNetwork>();
        secondary->autoCache = false;
        // The 7 comes back in the text "completed video 7", which shows that the reward set here
        // is the one paid.
        secondary->rewardAmount = 7;
        secondary->videoSeconds = 0.25f;
        secondary->didDisplayInterstitial.add(
            [this](const std::string&) { events.push_back("displayed interstitial"); });
        secondary->didCloseInterstitial.add(
            [this](const std::string&) { events.push_back("closed interstitial"); });
        secondary->didDisplayRewardedVideo.add(
            [this](const std::string&) { events.push_back("displayed video"); });
        secondary->didCompleteRewardedVideo.add([this](const std::string&, int reward) {
            events.push_back("completed video " + std::to_string(reward));
        });
        secondary->didCloseRewardedVideo.add(
            [this](const std::string&) { events.push_back("closed video"); });
    }

    // Also runs after a skipped SetUp, when the pointer is still null and reset() does nothing.
    void TearDown() override { frontEnd.reset(); }

    // Runs the given number of frames and captures the picture after the last one. The loop starts
    // at 1 because the final frame is run below it: shoot(4) makes three and then one, and shoot()
    // just one.
    Screenshot shoot(int frames = 1) {
        for (int i = 1; i < frames; ++i) EXPECT_TRUE(frontEnd->frame());
        EXPECT_TRUE(frontEnd->frame());
        return frontEnd->capture();
    }

    // Reads the pixel at the very point where the tests click for the same rectangle.
    static Color at(const Screenshot& shot, const Rect& r) {
        return shot.pixel(windowX(r), windowY(r, kHeight));
    }
    // Inside a button, off its label.
    static Color face(const Screenshot& shot, const Rect& r) {
        // Rectangles count y upwards and pictures count rows downwards, so the top row is the
        // height less yMax. For a strip at x 80, y 250, 320 by 50, yMax is 300 and the pixel read
        // is column 83, row 3.
        return shot.pixel(static_cast<int>(r.x) + 3, kHeight - static_cast<int>(r.yMax()) + 3);
    }

    const AdvertPanel::Layout layout = AdvertPanel::layout(kScreen);
    Counter* counter = nullptr;
    PrimaryAdNetwork* primary = nullptr;
    SecondaryAdNetwork* secondary = nullptr;
    // The handlers hold a pointer to the fixture and append here, so this list has to outlive the
    // networks' last event in a test.
    Events events;
    std::unique_ptr<FrontEnd> frontEnd;
};

TEST_F(AdvertPanelTest, AnInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
    auto ad = PrimaryInterstitial::create(*primary, "unit");
    ad->onAdOpening.add([this](PrimaryInterstitial&) { events.push_back("opening"); });
    ad->onAdClosed.add([this](PrimaryInterstitial&) { events.push_back("closed"); });
    ad->loadAd({});
    // Taken with the advert loaded but not shown: loading alone must not cover the scene. The
    // picture also serves for comparison after closing.
    const Screenshot before = shoot();
    // A two by two square around the centre: 480 / 2 - 1 is 239 and 300 / 2 - 1 is 149.
    const Rect middle{kWidth / 2.0f - 1.0f, kHeight / 2.0f - 1.0f, 2.0f, 2.0f};
    EXPECT_FALSE(near(at(before, middle), AdvertPanel::kPanelColor)) << "the scene shows";

    ad->show();
    const Screenshot shown = shoot(10);  // far longer than the network's own showing
    EXPECT_EQ(events, Events{"opening"});
    EXPECT_TRUE(ad->isShowing());
    EXPECT_TRUE(near(at(shown, middle), AdvertPanel::kPanelColor));
    EXPECT_TRUE(near(face(shown, layout.closeButton), AdvertPanel::kButtonColor));
    EXPECT_FALSE(near(face(shown, layout.skipButton), AdvertPanel::kButtonColor))
        << "an interstitial has nothing to skip";
    // The network's name is written on it.
    int writing = 0;
    // Looks through rows 75 to 149, the quarter just above the middle. Asking for more than 50
    // differing pixels keeps a few stray ones from passing as writing.
    for (int y = kHeight / 4; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!near(shown.pixel(x, y), AdvertPanel::kPanelColor, 0.1f)) ++writing;
    EXPECT_GT(writing, 50);

    // A press elsewhere on the panel does nothing, and reaches nothing underneath.
    click(kWidth / 2, kHeight / 2);
    // The place where a video has its skip button, which must be dead on an interstitial.
    click(windowX(layout.skipButton), windowY(layout.skipButton, kHeight));
    shoot(2);
    EXPECT_EQ(events, Events{"opening"});
    EXPECT_EQ(counter->presses, 0);

    click(windowX(layout.closeButton), windowY(layout.closeButton, kHeight));
    // One frame is enough to take the press, close the advert and draw the scene again.
    const Screenshot closed = shoot();
    EXPECT_EQ(events, (Events{"opening", "closed"}));
    EXPECT_FALSE(ad->isShowing());
    EXPECT_EQ(counter->presses, 0) << "the close press never reached the game's button";
    // The same pixel has its earlier red value back, so the scene is seen again and not some other
    // cover.
    EXPECT_EQ(at(closed, middle).r, at(before, middle).r);
    EXPECT_FALSE(near(at(closed, middle), AdvertPanel::kPanelColor));

    // The same point as was pressed while the panel was up, this time with nothing above the
    // game's button.
    click(kWidth / 2, kHeight / 2);
    shoot();
    EXPECT_EQ(counter->presses, 1) << "with the panel gone, presses reach the game again";
}

TEST_F(AdvertPanelTest, ARewardedVideoSkippedOrWatchedToItsEndGivesItsResult) {
    // Skipped halfway.
    secondary->setRewardedVideoReady("Default", true);
    secondary->showRewardedVideo("Default");
    // Four frames are meant to end well inside the 0.25 seconds of the video: at sixty frames a
    // second they take about 0.07.
    const Screenshot running = shoot(4);
    EXPECT_EQ(events, Events{"displayed video"});
    EXPECT_TRUE(near(face(running, layout.skipButton), AdvertPanel::kButtonColor));
    EXPECT_FALSE(near(face(running, layout.closeButton), AdvertPanel::kButtonColor))
        << "no close before the video's end";
    // The bar has run a little: filled at its start, not at its end.
    const Rect& bar = layout.progressBar;
    // Turns a height from the bottom into a row from the top. The extra 1 is there because rows
    // run from 0 to 299: height 0 is row 299.
    const int barY = kHeight - 1 - static_cast<int>(bar.center().y);
    EXPECT_TRUE(
        near(running.pixel(static_cast<int>(bar.x) + 2, barY), AdvertPanel::kProgressColor));
    // Three pixels short of the right end, which the bar must not have reached yet.
    EXPECT_FALSE(
        near(running.pixel(static_cast<int>(bar.xMax()) - 3, barY), AdvertPanel::kProgressColor));

    click(windowX(layout.closeButton), windowY(layout.closeButton, kHeight));
    shoot(2);
    EXPECT_EQ(events, Events{"displayed video"}) << "the close button is not there yet";
    click(windowX(layout.skipButton), windowY(layout.skipButton, kHeight));
    shoot();
    // There is no "completed video" between the two, so skipping pays no reward.
    EXPECT_EQ(events, (Events{"displayed video", "closed video"}));
    // A closed advert must also leave the network's own list, not just the picture.
    EXPECT_TRUE(secondary->shownAdverts().empty());

    // Watched to the end: then it offers only the close button, which pays the reward.
    events.clear();
    // Made ready again before the second showing, since the first one has been used.
    secondary->setRewardedVideoReady("Default", true);
    secondary->showRewardedVideo("Default");
    // At sixty frames a second, 18 frames take 0.3 seconds. Far fewer would leave the video
    // unfinished and the close button absent.
    const Screenshot ended = shoot(18);  // 0.25 s of real time and a little more
    // Reaching the end closes nothing and pays nothing by itself: the advert waits for the press.
    EXPECT_EQ(events, Events{"displayed video"});
    EXPECT_TRUE(near(face(ended, layout.closeButton), AdvertPanel::kButtonColor));
    EXPECT_FALSE(near(face(ended, layout.skipButton), AdvertPanel::kButtonColor));
    EXPECT_TRUE(
        near(ended.pixel(static_cast<int>(bar.xMax()) - 3, barY), AdvertPanel::kProgressColor));
    // The skip button has gone by now, so a press at its place must not close the advert without
    // its reward.
    click(windowX(layout.skipButton), windowY(layout.skipButton, kHeight));
    shoot();
    EXPECT_EQ(events, Events{"displayed video"});
    click(windowX(layout.closeButton), windowY(layout.closeButton, kHeight));
    shoot();
    // The reward comes before the closing, an order that a game's handlers may depend on.
    EXPECT_EQ(events, (Events{"displayed video", "completed video 7", "closed video"}));
    EXPECT_EQ(counter->presses, 0);
}

TEST_F(AdvertPanelTest, TheLatestAdvertIsOnTopAndClosingTheWindowLetsTheNetworksCloseThem) {
    secondary->setInterstitialReady("Default", true);
    secondary->showInterstitial("Default");
    // A frame between the two showings puts the interstitial up first, so the video is clearly the
    // later one.
    shoot();
    secondary->setRewardedVideoReady("Default", true);
    secondary->showRewardedVideo("Default");
    shoot(3);
    const auto top = AdvertPanel::top(world);
    ASSERT_TRUE(top.has_value());
    EXPECT_TRUE(top->advert.isVideo());
    // The top entry also names its network, which is needed to send a press back to the right one.
    EXPECT_EQ(top->network, secondary);

    // Closing the window clears the network's hold, as no one is left to press a button. The
    // adverts then end by themselves in the world's next frames.
    frontEnd.reset();
    EXPECT_FALSE(secondary->holdUntilDismissed);
    world.runFrames(2);
    // They close in the order they were shown, not from the top down, and the video still counts
    // as watched and pays its 7.
    EXPECT_EQ(events, (Events{"displayed interstitial", "displayed video", "closed interstitial",
                              "completed video 7", "closed video"}));
}

TEST_F(AdvertPanelTest, ABannerIsAStripAtItsEdgeAndAPressOnItIsATap) {
    auto banner =
        PrimaryBannerView::create(*primary, "unit", AdSize::standardBanner(), AdPosition::Top);
    banner->onAdOpening.add([this](PrimaryBannerView&) { events.push_back("opening"); });
    banner->onAdClosed.add([this](PrimaryBannerView&) { events.push_back("closed"); });
    const Screenshot before = shoot();
    banner->loadAd({});
    const Screenshot shown = shoot(2);
    const auto strips = AdvertPanel::banners(world, kScreen);
    ASSERT_EQ(strips.size(), 1u);
    const Rect strip = strips[0].rect;
    // The strip is centred along the top edge: (480 - 320) / 2 is 80, and 300 - 50 is 250.
    EXPECT_EQ(strip, (Rect{80.0f, 250.0f, 320.0f, 50.0f}));
    EXPECT_TRUE(near(face(shown, strip), AdvertPanel::kBannerColor));
    EXPECT_FALSE(near(face(before, strip), AdvertPanel::kBannerColor));
    // Row 20 lies within the strip's 50 rows, but column 40 is left of its start at 80.
    EXPECT_FALSE(near(shown.pixel(40, 20), AdvertPanel::kBannerColor)) << "beside it: the scene";

    click(windowX(strip), windowY(strip, kHeight));
    shoot(3);
    // A tap opens and closes the advert within these three frames without any second press.
    EXPECT_EQ(events, (Events{"opening", "closed"}));
    EXPECT_EQ(counter->presses, 0);
    // The same height as the banner but beside it: the strip must not take presses across the full
    // width.
    click(40, 20);
    shoot();
    EXPECT_EQ(counter->presses, 1) << "beside the banner the game's button is pressed";

    banner->hide();
    const Screenshot hidden = shoot();
    EXPECT_FALSE(near(face(hidden, strip), AdvertPanel::kBannerColor));
    // The press that was a tap before now goes through to the game, raising its count to 2 and
    // adding no event.
    click(windowX(strip), windowY(strip, kHeight));
    shoot(3);
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AdvertPanelTest, ARunThatDoesNotHoldAdvertsLetsThemCloseByThemselves) {
    // The window made by SetUp is closed first, so that two front ends never share the world.
    frontEnd.reset();
    FrontEndOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    // The one option that differs from SetUp. With it off, the network ends its adverts on its own
    // time instead of waiting for a press.
    options.holdAdverts = false;
    frontEnd = std::make_unique<FrontEnd>(world, options);
    ASSERT_TRUE(frontEnd->isOpen());
    secondary->setInterstitialReady("Default", true);
    secondary->showInterstitial("Default");
    const Rect middle{kWidth / 2.0f - 1.0f, kHeight / 2.0f - 1.0f, 2.0f, 2.0f};
    // shoot() runs a single frame here, since the advert is gone again one frame later.
    EXPECT_TRUE(near(at(shoot(), middle), AdvertPanel::kPanelColor)) << "up while it shows";
    const Screenshot after = shoot();
    // Both events have come without any click.
    EXPECT_EQ(events, (Events{"displayed interstitial", "closed interstitial"}));
    EXPECT_FALSE(near(at(after, middle), AdvertPanel::kPanelColor));
}

}  // namespace advert_panel_test
