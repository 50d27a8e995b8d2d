/*
 * Puts an interstitial through loading, showing and closing against a settable ad network in a
 * test world, and checks which events arrive, in what order and at which frame. The fixture wires
 * an advert's events into one list of strings, so a test can compare a whole history at once.
 * Calls only start things; the answers come when the world is stepped, so a test loads, steps,
 * shows and steps again. The network's public fields, set in code or read from a scene, decide
 * whether a load fills, how long an advert stays open and whether it waits to be dismissed.
 */
#include "platform/ads/primary_interstitial.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_test_support.hpp"
#include "platform/ads/primary_ad_network.hpp"
#include "support/world_test.hpp"

using namespace platform;
using namespace platform::ads;

namespace {

class PrimaryInterstitialTest : public testing_support::WorldTest {
protected:
    PrimaryInterstitialTest()
        : network(world.createGameObject("Ads").addComponent<PrimaryAdNetwork>()) {}

    // The handlers capture the fixture and write to the shared list without naming the advert.
    // When a test makes two adverts their events mix, and only the number and order of entries
    // tell what happened.
    std::shared_ptr<PrimaryInterstitial> make(
        std::string unit = std::string(PrimaryAdNetwork::TestInterstitialUnitId)) {
        auto ad = PrimaryInterstitial::create(network, std::move(unit));
        ad->onAdLoaded.add([this](PrimaryInterstitial&) { events.push_back("loaded"); });
        ad->onAdFailedToLoad.add([this](PrimaryInterstitial&, const std::string& m) {
            events.push_back("failed: " + m);
        });
        ad->onAdOpening.add([this](PrimaryInterstitial&) { events.push_back("opening"); });
        ad->onAdClosed.add([this](PrimaryInterstitial&) { events.push_back("closed"); });
        ad->onAdLeavingApplication.add([this](PrimaryInterstitial&) { events.push_back("left"); });
        return ad;
    }

    // Refers to a component on a game object in the world, so it must not be used once that object
    // is destroyed.
    PrimaryAdNetwork& network;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PrimaryInterstitialTest, LoadAnswersAtALaterFrameNeverInsideTheCall) {
    auto ad = make();
    // With the default delay of one frame the answer is due at the first step, so both the empty
    // list and isLoaded() being false hold until then.
    ad->loadAd({});
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->isLoaded());
    world.step();
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(PrimaryInterstitialTest, ShowOpensThenClosesAndLeavesNothingLoaded) {
    // The opening comes at the first step after show(), and the closing three frames after the
    // opening. The two frames in between must change nothing, which pins the count exactly.
    network.showFrames = 3;
    auto ad = make();
    ad->loadAd({});
    world.step();
    ad->show();
    EXPECT_EQ(events, Events{"loaded"});
    world.step();
    EXPECT_EQ(events, (Events{"loaded", "opening"}));
    EXPECT_TRUE(ad->isShowing());
    world.runFrames(2);
    EXPECT_EQ(events, (Events{"loaded", "opening"}));
    world.step();
    EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->isShowing());

    // Shown once: a second show has nothing to show.
    ad->show();
    // Five frames are more than the one frame of delay plus the three frames on screen, so a
    // wrongly accepted second show would have had time to add events.
    world.runFrames(5);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(Debug::contains("PrimaryAdNetwork: show interstitial " +
                                std::string(PrimaryAdNetwork::TestInterstitialUnitId) +
                                ": not loaded"));
}

TEST_F(PrimaryInterstitialTest, FailuresCarryTheirMessage) {
    struct Case {
        bool fills;
        std::string unit;
        std::string expected;
    };
    // The second case keeps fills true, so its failure can only come from the empty unit id. The
    // first has a valid id and fails for want of a fill.
    for (const Case& c : {Case{false, "unit-1", "failed: No fill"},
                          Case{true, "", "failed: Invalid request: the ad unit id is empty"}}) {
        events.clear();
        network.fills = c.fills;
        auto ad = make(c.unit);
        ad->loadAd({});
        world.step();
        EXPECT_EQ(events, Events{c.expected});
        EXPECT_FALSE(ad->isLoaded());
    }
}

TEST_F(PrimaryInterstitialTest, LeavingTheApplicationIsReportedAfterOpening) {
    network.leavesApplication = true;
    auto ad = make();
    ad->loadAd({});
    world.step();
    ad->show();
    // With the default show time three frames cover the whole showing, and "left" has to fall
    // between the opening and the closing.
    world.runFrames(3);
    EXPECT_EQ(events, (Events{"loaded", "opening", "left", "closed"}));
}

TEST_F(PrimaryInterstitialTest, ADestroyedOrReloadedAdvertDropsAnswersOnTheirWay) {
    auto gone = make();
    gone->loadAd({});
    // Destroyed while its answer is still pending, and before any frame has run. Three loads are
    // started in this test, yet a single "loaded" may come out.
    gone->destroy();
    auto reloaded = make();
    reloaded->loadAd({});
    reloaded->loadAd({});  // only the latest load answers
    world.runFrames(3);
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_FALSE(gone->isLoaded());
}

TEST_F(PrimaryInterstitialTest, EveryCallIsLoggedWithTheRequest) {
    PrimaryAdRequest request;
    // The log prints the simulator's entry as SIMULATOR, lists in square brackets and extras as
    // key=value in braces. No step is needed, because the request is logged inside the call.
    request.testDevices = {std::string(PrimaryAdRequest::SimulatorDevice), "DEVICE"};
    request.keywords = {"game"};
    request.childDirected = false;
    request.extras["color_bg"] = "9B30FF";
    network.initialize("");
    auto ad = make("unit-7");
    ad->loadAd(request);
    EXPECT_TRUE(Debug::contains("PrimaryAdNetwork: initialize with application id \"\""));
    EXPECT_TRUE(Debug::contains(
        "PrimaryAdNetwork: load interstitial unit-7 with test devices [SIMULATOR, DEVICE], "
        "keywords [game], child-directed false, extras {color_bg=9B30FF}"));
}

TEST_F(PrimaryInterstitialTest, ANetworkRemovedFromTheSceneTakesItsAnswersWithIt) {
    auto ad = make();
    ad->loadAd({});
    // The pending answer goes with the component. The advert itself lives on through the test's
    // own pointer, so it can still be asked to load below.
    world.destroyImmediate(network.gameObject());
    world.runFrames(3);
    EXPECT_TRUE(events.empty());
    ad->loadAd({});  // no network: logged, no crash
    EXPECT_FALSE(ads_test::linesWith("its network is gone").empty());
}

TEST_F(PrimaryInterstitialTest, SettingsComeFromTheScene) {
    // Each value here differs from the default the other tests rely on, such as an answer after
    // one frame and the message "No fill", so a key that was not read would show up.
    ads_test::loadScene(world, R"({"objects": [{"name": "Net", "components": [
        {"type": "PrimaryAdNetwork", "fills": false, "failureMessage": "Out of adverts",
         "eventDelayFrames": 2, "showFrames": 4, "leavesApplication": true}]}]})");
    auto* net = world.find("Net")->getComponent<PrimaryAdNetwork>();
    ASSERT_NE(net, nullptr);
    EXPECT_FALSE(net->fills);
    EXPECT_EQ(net->failureMessage, "Out of adverts");
    EXPECT_EQ(net->eventDelayFrames, 2);
    EXPECT_EQ(net->showFrames, 4);
    EXPECT_TRUE(net->leavesApplication);
}

TEST_F(PrimaryInterstitialTest, ADelayBelowOneFrameIsRefusedWithAMessage) {
    ads_test::loadScene(world, R"({"objects": [{"name": "Net", "components": [
        {"type": "PrimaryAdNetwork", "eventDelayFrames": 0}]}]})");
    // The refused 0 leaves the field at 1, which keeps the rule that an answer never arrives in
    // the frame of its call.
    EXPECT_EQ(world.find("Net")->getComponent<PrimaryAdNetwork>()->eventDelayFrames, 1);
    auto errors = Debug::capturedTexts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("ads_test.json"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find("eventDelayFrames"), std::string::npos) << errors.front();
}

TEST_F(PrimaryInterstitialTest, AHeldAdvertStaysOnScreenUntilTheViewerClosesIt) {
    network.holdUntilDismissed = true;
    auto ad = make();
    ad->loadAd({});
    world.step();
    ad->show();
    // Far longer than the default show time, so only the hold can be keeping the advert open.
    world.runFrames(20);
    EXPECT_EQ(events, (Events{"loaded", "opening"}));
    EXPECT_TRUE(ad->isShowing());
    // A copy of the list, so its entry and id stay usable after the network has dropped the
    // advert.
    const std::vector<ShownAdvert> shown = network.shownAdverts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownAdvert::Kind::Interstitial);
    EXPECT_TRUE(shown[0].location.empty());
    // An interstitial has no running time to wait for and counts as ended from the start, which is
    // why Close is accepted below without a wait.
    EXPECT_TRUE(shown[0].ended(world.time().realtimeSinceStartup));

    EXPECT_FALSE(network.dismiss(shown[0].id, AdvertEnd::Skip)) << "an interstitial has no skip";
    // An id that belongs to no shown advert is refused and leaves the real one on screen, as the
    // successful dismissal on the next line proves.
    EXPECT_FALSE(network.dismiss(shown[0].id + 1, AdvertEnd::Close));
    EXPECT_TRUE(network.dismiss(shown[0].id, AdvertEnd::Close));
    EXPECT_TRUE(network.shownAdverts().empty()) << "off the screen at once";
    EXPECT_FALSE(network.dismiss(shown[0].id, AdvertEnd::Close)) << "closed only once";
    EXPECT_EQ(events.size(), 2u) << "the close event comes through the frame loop";
    world.step();
    EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ad->isShowing());
    world.runFrames(5);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(PrimaryInterstitialTest, AHeldAdvertGivesTheSameEventsInTheSameOrder) {
    network.leavesApplication = true;
    Events automatic;
    // The pass without the hold runs first and its events become the reference for the held pass.
    for (bool hold : {false, true}) {
        events.clear();
        network.holdUntilDismissed = hold;
        auto ad = make();
        ad->loadAd({});
        world.step();
        ad->show();
        // The dismissal comes between show() and the first frame. The opening and "left" must
        // still be delivered, and before the closing, though the advert is already off the screen.
        if (hold) {
            // Closed by the viewer before the opening was even delivered.
            ASSERT_EQ(network.shownAdverts().size(), 1u);
            EXPECT_TRUE(network.dismiss(network.shownAdverts()[0].id, AdvertEnd::Close));
        }
        world.runFrames(4);
        if (!hold) automatic = events;
    }
    EXPECT_EQ(automatic, (Events{"loaded", "opening", "left", "closed"}));
    EXPECT_EQ(events, automatic);
}

TEST_F(PrimaryInterstitialTest, LettingGoOfTheHoldClosesWhatWasHeldPastItsTime) {
    network.holdUntilDismissed = true;
    auto ad = make();
    ad->loadAd({});
    world.step();
    ad->show();
    // Ten frames are well past the default show time, so the advert is overdue when the hold ends
    // and the next step closes it without any dismissal.
    world.runFrames(10);
    EXPECT_EQ(events, (Events{"loaded", "opening"}));
    network.holdUntilDismissed = false;
    world.step();
    EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
    EXPECT_TRUE(network.shownAdverts().empty());
}

TEST_F(PrimaryInterstitialTest, ADestroyedAdvertLeavesTheScreenWithoutClosing) {
    network.holdUntilDismissed = true;
    auto ad = make();
    ad->loadAd({});
    world.step();
    ad->show();
    world.runFrames(3);
    ad->destroy();
    EXPECT_TRUE(network.shownAdverts().empty());
    // With the hold gone, an advert still tracked by the network would now close. Three more
    // frames without a new entry show that destroy() removed it for good.
    network.holdUntilDismissed = false;
    world.runFrames(3);
    EXPECT_EQ(events, (Events{"loaded", "opening"}));
}
