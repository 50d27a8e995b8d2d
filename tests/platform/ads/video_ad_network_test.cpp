/*
 * Tests a video network built around named placements, which become ready, are shown and end with
 * a result. That result reaches the caller in two ways, through the callback given to show() and
 * through the finish event, and both wait for the world to step. The fixture records the four
 * events as text in one list. A placement gets ready by initialising with a game id or directly
 * through setReady; under holdUntilDismissed the way a test dismisses the video decides the
 * result.
 */
#include "platform/ads/video_ad_network.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads_test_support.hpp"
#include "support/world_test.hpp"

using namespace platform;
using namespace platform::ads;

namespace {

class VideoAdNetworkTest : public testing_support::WorldTest {
protected:
    VideoAdNetworkTest() : network(world.createGameObject("Ads").addComponent<VideoAdNetwork>()) {
        network.onReady.add([this](const std::string& p) { events.push_back("ready " + p); });
        network.onError.add([this](const std::string& m) { events.push_back("error " + m); });
        network.onStart.add([this](const std::string& p) { events.push_back("start " + p); });
        // The result is written by its name, so a finish line reads "finish rewardedVideo
        // skipped".
        network.onFinish.add([this](const std::string& p, ShowResult r) {
            events.push_back("finish " + p + " " + std::string(showResultName(r)));
        });
    }

    VideoAdNetwork& network;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(VideoAdNetworkTest, PlacementsBecomeReadyAFrameAfterInitialising) {
    // The default placements are video and rewardedVideo, and their ready events come in that
    // order at the first step.
    network.initialize("1234567", true);
    EXPECT_TRUE(network.isTestMode());
    EXPECT_FALSE(network.isReady("rewardedVideo"));
    world.step();
    EXPECT_EQ(events, (Events{"ready video", "ready rewardedVideo"}));
    EXPECT_TRUE(network.isReady("rewardedVideo"));
    EXPECT_FALSE(network.isReady("other"));
    EXPECT_TRUE(
        Debug::contains("VideoAdNetwork: initialize with game id \"1234567\" in test mode"));
}

TEST_F(VideoAdNetworkTest, WithoutAGameIdNothingLoads) {
    network.initialize("", false);
    // Three frames leave time for a late ready event. The empty id must give exactly one error
    // event, an entry in the error log and no ready placement.
    world.runFrames(3);
    EXPECT_FALSE(network.isInitialized());
    EXPECT_FALSE(network.isReady("rewardedVideo"));
    EXPECT_EQ(events, Events{"error Initialisation failed: the game id is empty"});
    EXPECT_FALSE(Debug::capturedTexts(LogLevel::Error).empty());
}

TEST_F(VideoAdNetworkTest, TheResultReachesTheCallerAfterTheVideoAndThePlacementRefills) {
    for (ShowResult outcome : {ShowResult::Finished, ShowResult::Skipped}) {
        events.clear();
        network.outcome = outcome;
        // Makes the placement ready without initialising and without an event, so the list starts
        // with the showing.
        network.setReady("rewardedVideo", true);
        std::optional<ShowResult> result;
        // The callback writes to a local by reference, so the showing has to finish inside this
        // pass. The two steps below see to that: the first brings the start, the second the finish
        // and the result.
        network.show("rewardedVideo", [&](ShowResult r) { result = r; });
        EXPECT_FALSE(result.has_value());
        EXPECT_FALSE(network.isReady("rewardedVideo"));
        world.step();
        EXPECT_EQ(events, Events{"start rewardedVideo"});
        world.step();
        EXPECT_EQ(result, outcome);
        std::string name(showResultName(outcome));
        EXPECT_EQ(events, (Events{"start rewardedVideo", "finish rewardedVideo " + name}));
    }
    network.initialize("1", false);
    world.runFrames(2);
    EXPECT_TRUE(network.isReady("rewardedVideo"));
}

TEST_F(VideoAdNetworkTest, APlacementThatIsNotReadyFailsThroughTheFrameLoop) {
    std::optional<ShowResult> result;
    // Nothing has been initialised, so the placement cannot be ready. The caller still gets its
    // callback, with Failed, and the error event comes before the finish event.
    network.show("rewardedVideo", [&](ShowResult r) { result = r; });
    EXPECT_FALSE(result.has_value());
    world.step();
    EXPECT_EQ(result, ShowResult::Failed);
    EXPECT_EQ(events, (Events{"error Placement rewardedVideo is not ready",
                              "finish rewardedVideo failed"}));
}

TEST_F(VideoAdNetworkTest, APlainVideoUsesTheDefaultPlacement) {
    network.setReady("video", true);
    // Neither a placement nor a callback is given: the network falls back to the placement video,
    // and the finish event still reports the result.
    network.show();
    EXPECT_TRUE(Debug::contains("VideoAdNetwork: show video"));
    world.runFrames(2);
    EXPECT_EQ(events, (Events{"start video", "finish video finished"}));
}

TEST_F(VideoAdNetworkTest, SettingsComeFromTheScene) {
    ads_test::loadScene(world, R"({"objects": [{"name": "Net", "components": [
        {"type": "VideoAdNetwork", "placements": ["rewardedVideo"], "outcome": "failed",
         "showFrames": 3}]}]})");
    auto* net = world.find("Net")->getComponent<VideoAdNetwork>();
    EXPECT_EQ(net->placements, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(net->outcome, ShowResult::Failed);
    EXPECT_EQ(net->showFrames, 3);
}

TEST_F(VideoAdNetworkTest, AHeldVideoEndsAsTheViewerChoosesAndThePlacementRefills) {
    network.initialize("1", false);
    network.holdUntilDismissed = true;
    network.videoSeconds = 1.0f;
    network.outcome = ShowResult::Skipped;  // the viewer decides, not the setting
    // Delivers the ready events, which the clear at the start of the first pass then drops from
    // the list.
    world.step();
    for (ShowResult choice : {ShowResult::Skipped, ShowResult::Finished}) {
        events.clear();
        std::optional<ShowResult> result;
        network.show("rewardedVideo", [&](ShowResult r) { result = r; });
        world.runFrames(3);
        ASSERT_EQ(network.shownAdverts().size(), 1u);
        const ShownAdvert video = network.shownAdverts()[0];
        EXPECT_EQ(video.location, "rewardedVideo");
        // Close is for a video that has run its length, here one second, and gives Finished. Skip
        // is used while it is still playing, after three frames, and gives Skipped.
        if (choice == ShowResult::Finished) {
            world.runFor(1.0);
            EXPECT_TRUE(network.dismiss(video.id, AdvertEnd::Close));
        } else {
            EXPECT_TRUE(network.dismiss(video.id, AdvertEnd::Skip));
        }
        EXPECT_FALSE(result.has_value());
        world.step();
        EXPECT_EQ(result, choice);
        const std::string name(showResultName(choice));
        EXPECT_EQ(events, (Events{"start rewardedVideo", "finish rewardedVideo " + name}));
        // The refill arrives a frame after the finish. The second pass depends on it, because
        // nothing else makes the placement ready again; its event is cleared when that pass
        // starts.
        world.step();
        EXPECT_TRUE(network.isReady("rewardedVideo"));
    }
    EXPECT_TRUE(Debug::contains("VideoAdNetwork: skip video at rewardedVideo"));
    EXPECT_TRUE(Debug::contains("VideoAdNetwork: close video at rewardedVideo"));
}

TEST_F(VideoAdNetworkTest, TheVideoLengthIsASettingAboveZero) {
    ads_test::loadScene(world, R"({"objects": [{"name": "Net", "components": [
        {"type": "VideoAdNetwork", "videoSeconds": 30}]},
        {"name": "Bad", "components": [{"type": "VideoAdNetwork", "videoSeconds": 0}]}]})");
    EXPECT_EQ(world.find("Net")->getComponent<VideoAdNetwork>()->videoSeconds, 30.0f);
    // The refused 0 leaves the field at 15 seconds. The valid 30 of the other object adds no
    // error, so one entry is expected in all.
    EXPECT_EQ(world.find("Bad")->getComponent<VideoAdNetwork>()->videoSeconds, 15.0f);
    const auto errors = Debug::capturedTexts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("videoSeconds"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("must be above 0, not 0"), std::string::npos) << errors[0];
}
