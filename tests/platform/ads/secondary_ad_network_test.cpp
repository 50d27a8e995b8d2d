/*
 * Checks a network that keeps a cache of interstitials and rewarded videos per location, and
 * reports through events that name the location. The fixture turns each event into a line of text
 * in one list, so order and content are compared together. An advert gets into the cache by a
 * request that is answered at a later frame, or directly through the setReady calls; showing takes
 * it out at once, while the events follow as the world steps. With holdUntilDismissed set, the
 * test plays the viewer and ends the advert through dismiss().
 */
#include "platform/ads/secondary_ad_network.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_test_support.hpp"
#include "support/world_test.hpp"

using namespace platform;
using namespace platform::ads;

namespace {

class SecondaryAdNetworkTest : public testing_support::WorldTest {
protected:
    SecondaryAdNetworkTest()
        : network(world.createGameObject("Ads").addComponent<SecondaryAdNetwork>()) {
        // Makes a handler from a label. The inner lambda copies the fixture pointer and the label
        // pointer, so it outlives this constructor; the label must be a string literal, since only
        // the pointer is kept.
        auto note = [this](const char* what) {
            return [this, what](const std::string& where) {
                events.push_back(std::string(what) + " " + where);
            };
        };
        // The same for events that carry a message: "video failed" at Default with "Nothing to
        // offer" becomes "video failed Default: Nothing to offer".
        auto noteFailure = [this](const char* what) {
            return [this, what](const std::string& where, const std::string& message) {
                events.push_back(std::string(what) + " " + where + ": " + message);
            };
        };
        network.didCacheInterstitial.add(note("cached interstitial"));
        network.didFailToLoadInterstitial.add(noteFailure("interstitial failed"));
        network.didDisplayInterstitial.add(note("displayed interstitial"));
        network.didCloseInterstitial.add(note("closed interstitial"));
        network.didCacheRewardedVideo.add(note("cached video"));
        network.didFailToLoadRewardedVideo.add(noteFailure("video failed"));
        network.didDisplayRewardedVideo.add(note("displayed video"));
        // Written out by hand because this event carries the reward as a number, which ends the
        // line, as in "completed video Default 25".
        network.didCompleteRewardedVideo.add([this](const std::string& where, int reward) {
            events.push_back("completed video " + where + " " + std::to_string(reward));
        });
        network.didCloseRewardedVideo.add(note("closed video"));
    }

    SecondaryAdNetwork& network;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;
const std::string Default(SecondaryAdNetwork::DefaultLocation);

}  // namespace

TEST_F(SecondaryAdNetworkTest, CachingAnswersAtALaterFrameAndFillsTheCache) {
    // Two requests in the same frame are both answered at the next step, in the order they were
    // made.
    network.cacheInterstitial(Default);
    network.cacheRewardedVideo(Default);
    EXPECT_FALSE(network.hasInterstitial(Default));
    EXPECT_TRUE(events.empty());
    world.step();
    EXPECT_EQ(events, (Events{"cached interstitial Default", "cached video Default"}));
    EXPECT_TRUE(network.hasInterstitial(Default));
    EXPECT_TRUE(network.hasRewardedVideo(Default));
    // Readiness belongs to one location: filling Default says nothing about another name.
    EXPECT_FALSE(network.hasRewardedVideo("Other"));
}

TEST_F(SecondaryAdNetworkTest, ARewardedVideoEndsAsItsOutcomeSays) {
    struct Case {
        ShowResult outcome;
        Events expected;
    };
    network.rewardAmount = 25;
    // A refill after the showing would add a "cached video" line to the list and put a video back
    // in the cache, so it is switched off for these exact comparisons.
    network.autoCache = false;
    const Case cases[] = {
        {ShowResult::Finished,
         {"displayed video Default", "completed video Default 25", "closed video Default"}},
        {ShowResult::Skipped, {"displayed video Default", "closed video Default"}},
        {ShowResult::Failed, {"video failed Default: The advert at Default could not be shown"}},
    };
    for (const Case& c : cases) {
        events.clear();
        network.rewardedVideoOutcome = c.outcome;
        // Fills the cache directly and without an event, so the list holds only what the showing
        // causes.
        network.setRewardedVideoReady(Default, true);
        network.showRewardedVideo(Default);
        EXPECT_TRUE(events.empty()) << showResultName(c.outcome);
        // The cached video is used up by the call itself, before any event is delivered and
        // whatever the outcome, so each pass has to fill the cache again.
        EXPECT_FALSE(network.hasRewardedVideo(Default));
        world.runFrames(3);
        EXPECT_EQ(events, c.expected) << showResultName(c.outcome);
    }
}

TEST_F(SecondaryAdNetworkTest, ShowingWithNothingCachedReportsAFailureLater) {
    // The log line is written inside the call, the event comes a frame later. Nothing is
    // displayed, so no display or close event may accompany the failure.
    network.showInterstitial(Default);
    EXPECT_TRUE(
        Debug::contains("SecondaryAdNetwork: show interstitial at Default: nothing cached"));
    EXPECT_TRUE(events.empty());
    world.step();
    EXPECT_EQ(events, Events{"interstitial failed Default: No ad cached at Default"});
}

TEST_F(SecondaryAdNetworkTest, AShownAdvertIsReplacedInTheCacheWhenAutoCaching) {
    network.setInterstitialReady(Default, true);
    network.showInterstitial(Default);
    // Two frames bring the display and the close. The replacement is requested but not there yet;
    // it takes one more frame, like any other caching answer.
    world.runFrames(2);
    EXPECT_EQ(events, (Events{"displayed interstitial Default", "closed interstitial Default"}));
    EXPECT_FALSE(network.hasInterstitial(Default));
    world.step();
    EXPECT_TRUE(network.hasInterstitial(Default));
}

TEST_F(SecondaryAdNetworkTest, ACacheThatDoesNotFillReportsTheMessage) {
    network.rewardedVideoFills = false;
    network.failureMessage = "Nothing to offer";
    network.cacheRewardedVideo(Default);
    world.step();
    EXPECT_EQ(events, Events{"video failed Default: Nothing to offer"});
    EXPECT_FALSE(network.hasRewardedVideo(Default));
}

TEST_F(SecondaryAdNetworkTest, SettingsComeFromTheSceneAndABadOutcomeIsNamed) {
    // The first object's settings are all valid and the second has an outcome that is no known
    // name. The single error expected below must therefore come from the second, whose outcome
    // stays at Finished.
    ads_test::loadScene(world, R"({"objects": [{"name": "Net", "components": [
        {"type": "SecondaryAdNetwork", "interstitialFills": false, "rewardedVideoFills": false,
         "rewardAmount": 7, "autoCache": false, "rewardedVideoOutcome": "skipped"}]},
        {"name": "Bad", "components": [
        {"type": "SecondaryAdNetwork", "rewardedVideoOutcome": "watched"}]}]})");
    auto* net = world.find("Net")->getComponent<SecondaryAdNetwork>();
    EXPECT_FALSE(net->interstitialFills);
    EXPECT_FALSE(net->rewardedVideoFills);
    EXPECT_EQ(net->rewardAmount, 7);
    EXPECT_FALSE(net->autoCache);
    EXPECT_EQ(net->rewardedVideoOutcome, ShowResult::Skipped);
    EXPECT_EQ(world.find("Bad")->getComponent<SecondaryAdNetwork>()->rewardedVideoOutcome,
              ShowResult::Finished);
    auto errors = Debug::capturedTexts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ads_test.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"watched\""), std::string::npos) << errors[0];
}

TEST_F(SecondaryAdNetworkTest, AHeldRewardedVideoIsSkippedBeforeItsEndAndClosedAfter) {
    struct Case {
        bool watched;
        Events expected;
    };
    network.rewardAmount = 25;
    network.autoCache = false;
    // The outcome setting is left alone in this test: whether the reward is paid depends on how
    // the viewer ends the video, with Skip or with Close.
    network.holdUntilDismissed = true;
    // Short enough to wait out, yet longer than the five frames run before the first check, so the
    // video is still playing at that point.
    network.videoSeconds = 0.5f;
    const Case cases[] = {
        {false, {"displayed video Default", "closed video Default"}},
        {true, {"displayed video Default", "completed video Default 25", "closed video Default"}},
    };
    for (const Case& c : cases) {
        events.clear();
        network.setRewardedVideoReady(Default, true);
        network.showRewardedVideo(Default);
        world.runFrames(5);
        const std::vector<ShownAdvert> shown = network.shownAdverts();
        ASSERT_EQ(shown.size(), 1u);
        // Refers into the local copy of the list, so it stays valid after the dismissal removes
        // the advert from the network.
        const ShownAdvert& video = shown[0];
        EXPECT_EQ(video.kind, ShownAdvert::Kind::Video);
        EXPECT_EQ(video.location, Default);
        EXPECT_EQ(video.length, 0.5f);
        EXPECT_FALSE(network.dismiss(video.id, AdvertEnd::Close)) << "not before its end";
        // Skip and Close exclude each other. Before the end only Skip is accepted, from the end on
        // only Close, and reaching the end does not complete the video by itself.
        if (c.watched) {
            world.runFor(0.5);
            EXPECT_TRUE(video.ended(world.time().realtimeSinceStartup));
            EXPECT_FLOAT_EQ(video.progress(world.time().realtimeSinceStartup), 1.0f);
            EXPECT_FALSE(network.dismiss(video.id, AdvertEnd::Skip)) << "nothing left to skip";
            EXPECT_EQ(events, Events{"displayed video Default"}) << "it waits for the viewer";
            EXPECT_TRUE(network.dismiss(video.id, AdvertEnd::Close));
        } else {
            EXPECT_GT(video.progress(world.time().realtimeSinceStartup), 0.0f);
            EXPECT_LT(video.progress(world.time().realtimeSinceStartup), 1.0f);
            EXPECT_TRUE(network.dismiss(video.id, AdvertEnd::Skip));
        }
        // One step delivers everything the dismissal caused: for a watched video the completion
        // with its reward and then the close, for a skipped one just the close.
        world.step();
        EXPECT_EQ(events, c.expected) << c.watched;
        EXPECT_TRUE(network.shownAdverts().empty());
        EXPECT_FALSE(network.hasRewardedVideo(Default));
    }
}

TEST_F(SecondaryAdNetworkTest, AHeldInterstitialClosesAtOnceAndTheCacheRefills) {
    network.holdUntilDismissed = true;
    network.setInterstitialReady(Default, true);
    network.showInterstitial(Default);
    world.runFrames(30);
    ASSERT_EQ(network.shownAdverts().size(), 1u);
    const ShownAdvert advert = network.shownAdverts()[0];
    EXPECT_EQ(advert.kind, ShownAdvert::Kind::Interstitial);
    EXPECT_EQ(advert.location, Default);
    EXPECT_TRUE(network.dismiss(advert.id, AdvertEnd::Close));
    // Enough for the close event and for the refill, which is requested here because autoCache is
    // left on.
    world.runFrames(2);
    EXPECT_EQ(events, (Events{"displayed interstitial Default", "closed interstitial Default",
                              "cached interstitial Default"}));
}

TEST_F(SecondaryAdNetworkTest, AVideoThatFailsNeverComesOnScreen) {
    // The hold would keep any advert that had come up on screen, so the empty list shows that a
    // failing video is never added. Its failure event still waits for the next frame.
    network.holdUntilDismissed = true;
    network.autoCache = false;
    network.rewardedVideoOutcome = ShowResult::Failed;
    network.setRewardedVideoReady(Default, true);
    network.showRewardedVideo(Default);
    EXPECT_TRUE(network.shownAdverts().empty());
    world.step();
    EXPECT_EQ(events, Events{"video failed Default: The advert at Default could not be shown"});
}
