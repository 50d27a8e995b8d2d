/*
 * Drives an AdManager together with three ad network components and checks the outcome through the
 * captured debug lines, the coin balance and the state of the world. Requests go out at creation
 * or on the first frame, while load, open and close events arrive on later steps, so the tests
 * advance the world between an action and its check. The fixture leaves the secondary and video
 * networks with nothing to show, and each test switches on just the supply it needs. Clearing the
 * capture partway through a test limits the later line counts to what follows.
 */
#include "game/adverts/ad_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/coin_balance.hpp"
#include "game/adverts/rewarded_video_gate.hpp"
#include "game/city/timer.hpp"
#include "game/game_test.hpp"

using namespace game;
using namespace platform;
using namespace platform::ads;

namespace {

const std::string Default(SecondaryAdNetwork::DefaultLocation);

// Counts lines, not occurrences, so a line holding the text twice adds one. The count covers what
// was captured since the last clearCapture.
std::size_t linesContaining(const std::string& text) {
    std::size_t n = 0;
    for (const auto& e : Debug::captured())
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

// Index of the first captured line equal to text, or -1.
long indexOf(const std::string& text) {
    const auto& lines = Debug::captured();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text == text) return static_cast<long>(i);
    return -1;
}

// The three pointers are set by makeManager and do not own the components. Tests that load their
// manager from a scene leave them null and must go through AdManager::instance instead.
class AdManagerTest : public game_test::GameTest {
  protected:
    // A manager made from code, with the networks it finds on its object.
    AdManager& makeManager() {
        auto& o = world.createGameObject("AdManager");
        primary = &o.addComponent<PrimaryAdNetwork>();
        secondary = &o.addComponent<SecondaryAdNetwork>();
        video = &o.addComponent<VideoAdNetwork>();
        // Both fills are off from the start, so the cache requests of the first frame leave the
        // secondary network empty unless a test turns a fill on before stepping.
        secondary->interstitialFills = false;
        secondary->rewardedVideoFills = false;
        video->placements.clear();
        // Added after the networks, so that the manager picks up these components and the saved
        // pointers refer to the ones it really uses.
        auto& m = o.addComponent<AdManager>();
        // Setting the id after addComponent is still early enough, because the video network is
        // initialised on the first frame and not at creation.
        m.videoAdId = "9876543";
        return m;
    }

    PrimaryAdNetwork* primary = nullptr;
    SecondaryAdNetwork* secondary = nullptr;
    VideoAdNetwork* video = nullptr;
};

}  // namespace

TEST_F(AdManagerTest, CreationMakesTheSurvivingInstanceAndRequestsTheBanner) {
    AdManager& m = makeManager();
    // No step has run yet: the instance, its persistence, the primary network's initialisation and
    // the banner request all come from adding the component.
    EXPECT_EQ(AdManager::instance.get(), &m);
    EXPECT_TRUE(m.gameObject().persistent());
    EXPECT_TRUE(primary->isInitialized());
    EXPECT_EQ(primary->applicationId(), "");
    ASSERT_TRUE(m.bannerView);
    EXPECT_EQ(m.bannerView->unitId(), PrimaryAdNetwork::TestBannerUnitId);
    EXPECT_EQ(m.bannerView->position(), AdPosition::Top);
    EXPECT_EQ(m.primaryNetwork(), primary);
    // The banner's load event arrives with this step, and only then is its handler's line written.
    world.step();
    EXPECT_TRUE(Debug::contains("HandleAdLoaded event received."));
    EXPECT_TRUE(m.bannerView->isVisible());
}

TEST_F(AdManagerTest, FirstFrameInitialisesTheOtherNetworksAndLoadsTheNormalInterstitial) {
    AdManager& m = makeManager();
    // Read on the first frame, like videoAdId, so it can still be set on a manager that already
    // exists.
    m.isTesting = true;
    EXPECT_FALSE(m.normalInterstitial);
    world.step();
    EXPECT_TRUE(video->isInitialized());
    EXPECT_EQ(video->gameId(), "9876543");
    EXPECT_TRUE(video->isTestMode());
    EXPECT_TRUE(Debug::contains("SecondaryAdNetwork: cache rewarded video at Default"));
    EXPECT_TRUE(Debug::contains("SecondaryAdNetwork: cache interstitial at Default"));
    ASSERT_TRUE(m.normalInterstitial);
    // The video slot stays empty after start-up. The calls that pass true to the show methods in
    // other tests rely on this.
    EXPECT_FALSE(m.videoInterstitial);
    EXPECT_TRUE(
        Debug::contains("PrimaryAdNetwork: load interstitial " +
                        std::string(PrimaryAdNetwork::TestInterstitialUnitId) +
                        " with test devices [SIMULATOR, PLACEHOLDER-TEST-DEVICE], keywords [game], "
                        "child-directed false, extras {color_bg=9B30FF}"));
    // The first step requested the interstitial; it takes this second one to load.
    world.step();
    EXPECT_TRUE(m.normalInterstitial->isLoaded());
    EXPECT_TRUE(Debug::contains("HandleInterstitialLoaded event received."));
}

// The first manager's object is persistent and outlives the scene change. One banner load and one
// initialise line in total show that the second scene's manager gave way without starting anything
// of its own.
TEST_F(AdManagerTest, ASecondSceneWithItsOwnManagerLeavesTheFirstInPlace) {
    const std::string scene = R"({"objects": [{"name": "AdManager", "components": [
        {"type": "AdManager", "videoAdId": "1"}]}, {"name": "Screen"}]})";
    loadScene(scene);
    world.step();
    AdManager* first = AdManager::instance.get();
    ASSERT_NE(first, nullptr);
    loadScene(scene);
    world.runFrames(2);
    EXPECT_EQ(AdManager::instance.get(), first);
    EXPECT_EQ(world.findObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(world.findObjectsOfType<PrimaryAdNetwork>().size(), 1u);
    EXPECT_EQ(linesContaining("PrimaryAdNetwork: load banner"), 1u);
    EXPECT_EQ(linesContaining("PrimaryAdNetwork: initialize"), 1u);
    EXPECT_NE(world.find("Screen"), nullptr);
}

TEST_F(AdManagerTest, ShowInterstitialFallsBackToTheSecondaryNetwork) {
    AdManager& m = makeManager();
    world.step();  // the normal interstitial is requested, not yet loaded
    // The return value tells whether the primary network showed an advert. Here it is false,
    // although the call was still passed on to the secondary network, which had nothing cached.
    EXPECT_FALSE(m.ShowInterstitial(false));
    EXPECT_TRUE(
        Debug::contains("SecondaryAdNetwork: show interstitial at Default: nothing cached"));
    world.step();
    EXPECT_TRUE(m.ShowInterstitial(false));
    EXPECT_TRUE(m.normalInterstitial->isShowing());
    // The video slot is never filled: always the secondary network.
    Debug::clearCapture();
    // Passing true selects the video slot, so a loaded normal interstitial does not help and the
    // result is false.
    EXPECT_FALSE(m.ShowInterstitial(true));
    EXPECT_EQ(linesContaining("SecondaryAdNetwork: show interstitial at Default"), 1u);
}

TEST_F(AdManagerTest, ClosingAnInterstitialTellsClosingThenClosedAndLoadsTheNext) {
    AdManager& m = makeManager();
    world.runFrames(2);
    // Keeps the handle from before the advert closes, so that the later comparison can tell a
    // replacement from the same interstitial being used again.
    auto shown = m.normalInterstitial;
    ASSERT_TRUE(m.ShowInterstitial(false));
    world.runFrames(2);  // opened, then closed
    long opened = indexOf("HandleInterstitialOpened event received");
    long closing = indexOf("HandleInterstitialClosing event received");
    long closed = indexOf("HandleInterstitialClosed event received");
    // A missing line gives -1, which would satisfy the less-than check below, so the presence of
    // both lines is asserted first.
    ASSERT_GE(opened, 0);
    ASSERT_GE(closing, 0);
    EXPECT_LT(opened, closing);
    // The two lines must be neighbours: nothing else may be logged between closing and closed.
    EXPECT_EQ(closed, closing + 1);
    EXPECT_NE(m.normalInterstitial, shown);
    // One load comes from the first frame and the other from closing the advert, which also puts a
    // new interstitial in the slot.
    EXPECT_EQ(linesContaining("PrimaryAdNetwork: load interstitial"), 2u);

    // The screen change that follows shows the new one once it has loaded.
    EXPECT_FALSE(m.normalInterstitial->isLoaded());
    EXPECT_FALSE(m.ShowInterstitial(false));
    world.step();
    EXPECT_TRUE(m.ShowInterstitial(false));
}

TEST_F(AdManagerTest, EveryHandlerWritesItsLine) {
    AdManager& m = makeManager();
    // Without this flag set, the two LeftApplication lines in the list below would not be
    // expected; it makes an opened advert also report leaving the game.
    primary->leavesApplication = true;
    world.runFrames(2);
    // The click sends the banner through its opened, left, closing and closed events, while the
    // ShowInterstitial call below does the same for the interstitial.
    m.bannerView->click();
    ASSERT_TRUE(m.ShowInterstitial(false));
    world.runFrames(3);
    for (const char* line :
         {"HandleAdLoaded event received.", "HandleAdOpened event received",
          "HandleAdLeftApplication event received", "HandleAdClosing event received",
          "HandleAdClosed event received", "HandleInterstitialLoaded event received.",
          "HandleInterstitialOpened event received",
          "HandleInterstitialLeftApplication event received",
          "HandleInterstitialClosing event received", "HandleInterstitialClosed event received"})
        EXPECT_TRUE(Debug::contains(line)) << line;
    EXPECT_EQ(indexOf("HandleAdClosed event received"),
              indexOf("HandleAdClosing event received") + 1);

    // Filling is switched off only now, after the successful events were seen, so that the next
    // banner and interstitial requests both end in their failure handlers.
    primary->fills = false;
    m.RequestBanner();
    m.RequestInterstitial(false, false);
    world.step();
    EXPECT_TRUE(Debug::contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(
        Debug::contains("HandleInterstitialFailedToLoad event received with message: No fill"));
}

TEST_F(AdManagerTest, AShowAfterLoadRequestShowsTheInterstitialThatLoaded) {
    AdManager& m = makeManager();
    world.step();
    // The first argument selects the normal slot and the second asks for the advert to be shown as
    // soon as it has loaded, without a ShowInterstitial call.
    m.RequestInterstitial(false, true);
    world.step();
    EXPECT_TRUE(m.normalInterstitial->isShowing());
    // The show happens during the load event but ahead of the manager's own log line, so the show
    // line must have the smaller index.
    EXPECT_LT(indexOf("PrimaryAdNetwork: show interstitial " +
                      std::string(PrimaryAdNetwork::TestInterstitialUnitId)),
              indexOf("HandleInterstitialLoaded event received."));
}

TEST_F(AdManagerTest, ARewardedVideoOnTheVideoNetworkPaysAtTheRequestOnly) {
    AdManager& m = makeManager();
    video->placements = {"rewardedVideo"};
    // A skipped video is chosen to prove that the coins do not depend on watching to the end.
    video->outcome = ShowResult::Skipped;
    world.runFrames(2);
    CoinBalance::write(1000);
    // The gate needs a timer below zero as well as a ready video, so a negative value opens it
    // here.
    Timer::Totaltime = -3.0f;
    ASSERT_TRUE(RewardedVideoGate::open(world));

    // The request itself adds 500 coins, taking 1000 to 1500, and sets the timer to 120, which
    // closes the gate at once. The result that arrives later changes neither.
    m.ShowRewardedAd();
    EXPECT_EQ(CoinBalance::read(), 1500);
    EXPECT_EQ(Timer::Totaltime, 120.0f);
    EXPECT_FALSE(RewardedVideoGate::open(world));
    world.runFrames(5);
    EXPECT_TRUE(Debug::contains("Ad skipped. Son, I am dissapointed in you"));
    EXPECT_EQ(CoinBalance::read(), 1500);
    EXPECT_FALSE(RewardedVideoGate::open(world));  // ready again, but cooling down
    EXPECT_TRUE(RewardedVideoGate::rewardedVideoReady(world));
}

TEST_F(AdManagerTest, TheVideoNetworkResultLinesAreTheGamesOwn) {
    AdManager& m = makeManager();
    const std::pair<ShowResult, const char*> cases[] = {
        {ShowResult::Finished, "Ad Finished. Rewarding player..."},
        {ShowResult::Skipped, "Ad skipped. Son, I am dissapointed in you"},
        {ShowResult::Failed, "I swear this has never happened to me before"},
    };
    // The handler is called directly with each result, and the capture is cleared first so that a
    // line left by an earlier case cannot satisfy a later one.
    for (const auto& [result, line] : cases) {
        Debug::clearCapture();
        m.AdCallbackhandler(result);
        EXPECT_TRUE(Debug::contains(line));
    }
}

TEST_F(AdManagerTest, TheSecondaryNetworkVideoPaysAgainWhenCompleted) {
    AdManager& m = makeManager();
    std::vector<int> passedOn;
    m.rewardedVideoCompleted.add(
        [&](const std::string&, int reward) { passedOn.push_back(reward); });
    // The fill must be on before the frames run, since the manager caches the rewarded video on
    // the first frame.
    secondary->rewardedVideoFills = true;
    secondary->rewardAmount = 3;
    world.runFrames(2);
    ASSERT_TRUE(secondary->hasRewardedVideo(Default));
    m.ShowRewardedAd();
    // The request pays 500 from an empty balance and the completed video pays 500 more, giving
    // 1000. The network's reward amount of 3 is not added to the coins; it goes to the listeners
    // of rewardedVideoCompleted.
    EXPECT_EQ(CoinBalance::read(), 500);
    world.runFrames(3);
    EXPECT_EQ(CoinBalance::read(), 1000);
    EXPECT_EQ(passedOn, std::vector<int>{3});
}

TEST_F(AdManagerTest, WithNothingReadyTheRequestStillPaysAndTheButtonsStayDisabled) {
    AdManager& m = makeManager();
    world.runFrames(3);
    Timer::Totaltime = 0.0f;
    EXPECT_FALSE(RewardedVideoGate::open(world));
    m.ShowRewardedAd();
    EXPECT_EQ(CoinBalance::read(), 500);
    EXPECT_TRUE(
        Debug::contains("SecondaryAdNetwork: show rewarded video at Default: nothing cached"));
    // These frames give a late completion the chance to arrive; the balance must stay at the
    // single payment of 500.
    world.runFrames(3);
    EXPECT_EQ(CoinBalance::read(), 500);
    // The timer is now below zero, so it is the lack of a ready video alone that keeps the gate
    // closed.
    Timer::Totaltime = -1.0f;
    EXPECT_FALSE(RewardedVideoGate::open(world));
}

TEST_F(AdManagerTest, TheOtherShowOperationsPickTheirNetwork) {
    AdManager& m = makeManager();
    world.step();
    video->setReady("video", true);

    // adshowGameover shows the interstitial it is given when that has loaded, and otherwise turns
    // to the video network. Both branches are taken in this test, one step apart.
    m.adshowGameover(m.normalInterstitial.get());  // not loaded yet: a plain video
    EXPECT_TRUE(Debug::contains("VideoAdNetwork: show video"));
    world.step();
    m.ShowPrimaryInterstitialOnly(true);  // the empty video slot: nothing
    EXPECT_FALSE(m.normalInterstitial->isShowing());
    m.adshowGameover(m.normalInterstitial.get());
    EXPECT_TRUE(m.normalInterstitial->isShowing());

    Debug::clearCapture();
    // With nothing ready the call only asks the network to cache an interstitial; once one is
    // ready, the same call shows it.
    m.ShowSecondaryInterstitialOnly();
    EXPECT_TRUE(Debug::contains("SecondaryAdNetwork: cache interstitial at Default"));
    secondary->setInterstitialReady(Default, true);
    m.ShowSecondaryInterstitialOnly();
    EXPECT_TRUE(Debug::contains("SecondaryAdNetwork: show interstitial at Default"));

    m.HideBanner();
    EXPECT_FALSE(m.bannerView->isVisible());
    m.ShowBanner();
    EXPECT_TRUE(m.bannerView->isVisible());
    EXPECT_EQ(linesContaining("PrimaryAdNetwork: load banner"), 0u);  // the same banner
}

TEST_F(AdManagerTest, ShowBannerRequestsOneWhenNoneExists) {
    AdManager& m = makeManager();
    // Dropping the banner makes ShowBanner take its other path: it requests a new one instead of
    // revealing the existing one.
    m.bannerView.reset();
    Debug::clearCapture();
    m.ShowBanner();
    ASSERT_TRUE(m.bannerView);
    EXPECT_EQ(linesContaining("PrimaryAdNetwork: load banner"), 1u);
}

TEST_F(AdManagerTest, TheInHouseAdvertIsTheLastChildOfTheCanvas) {
    AdManager& m = makeManager();
    m.ShowInHouseAd();  // no canvas: a warning, nothing else
    EXPECT_FALSE(Debug::capturedTexts(LogLevel::Warning).empty());
    auto& canvas = world.createGameObject("Canvas");
    canvas.setTag("Canvas");
    auto& first = world.createGameObject("Panel");
    auto& last = world.createGameObject("InHouse");
    // The order of these setParent calls fixes the order of the children. InHouse must be attached
    // last, since the last child is the one that gets activated.
    first.transform().setParent(&canvas.transform());
    last.transform().setParent(&canvas.transform());
    first.setActive(false);
    last.setActive(false);
    m.ShowInHouseAd();
    EXPECT_TRUE(last.activeSelf());
    EXPECT_FALSE(first.activeSelf());
}

TEST_F(AdManagerTest, UnitIdsAndNetworkSettingsComeFromTheScene) {
    loadScene(R"({"objects": [{"name": "Ads", "components": [
        {"type": "PrimaryAdNetwork", "showFrames": 2},
        {"type": "AdManager", "androidBanner": "my-banner", "androidInterstitial": "",
         "videoAdId": "42", "isTesting": true, "testDeviceId": "DEV"}]}]})");
    AdManager* m = AdManager::instance.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->primaryNetwork()->showFrames, 2);  // the scene's network, not a new one
    EXPECT_EQ(m->bannerView->unitId(), "my-banner");
    world.runFrames(2);
    EXPECT_TRUE(m->isTesting);
    EXPECT_EQ(m->videoNetwork()->gameId(), "42");
    // The manager's testDeviceId is appended after the built-in simulator entry.
    EXPECT_EQ(m->createAdRequest().testDevices, (std::vector<std::string>{"SIMULATOR", "DEV"}));
    EXPECT_TRUE(Debug::contains(
        "HandleInterstitialFailedToLoad event received with message: Invalid request: the ad unit "
        "id is empty"));
}

TEST_F(AdManagerTest, PacedInterstitialsSkipTheScreenAfterOneAndEveryFight) {
    const char* screen = R"({"objects": [{"name": "Screen"}]})";
    const char* arena = R"({"objects": [{"name": "Arena", "components": [
        {"type": "GamePlayFighting"}]}]})";
    useScenes({{"One", screen}, {"Two", screen}, {"Three", screen}, {"Arena", arena}});
    AdManager& m = makeManager();
    m.paced = true;
    // The secondary network can fill too, so a held-back advert is the work of the pacing and not
    // of an empty network.
    secondary->interstitialFills = true;
    world.runFrames(2);
    ASSERT_TRUE(m.ShowInterstitial(false));
    world.runFrames(2);  // closed; the next one loads

    // The same screen and the next hold theirs back; the one after shows again.
    struct Step {
        const char* scene;
        bool shown;
    };
    // The opening advert has just been shown. The same screen and scene One are held back, Two
    // shows again, and Three is held back because Two showed.
    for (const Step& s : {Step{nullptr, false}, Step{"One", false}, Step{"Two", true},
                          Step{"Three", false}}) {
        if (s.scene) {
            ASSERT_TRUE(world.sceneManager().loadScene(s.scene));
            world.runFrames(2);
        }
        Debug::clearCapture();
        const bool primaryShown = m.ShowInterstitial(false);
        EXPECT_EQ(primaryShown, s.shown) << (s.scene ? s.scene : "the same screen");
        // The held-back line must appear exactly when nothing was shown, so a refusal for another
        // reason does not pass.
        EXPECT_EQ(Debug::contains(AdManager::HeldBackInARow), !s.shown);
        world.runFrames(2);
    }

    // In the arena nothing shows, not even after a gap, and not at the pause either.
    ASSERT_TRUE(world.sceneManager().loadScene("One"));
    world.runFrames(2);
    ASSERT_TRUE(world.sceneManager().loadScene("Arena"));
    world.runFrames(2);
    Debug::clearCapture();
    EXPECT_FALSE(m.ShowInterstitial(false));
    m.ShowSecondaryInterstitialOnly();
    // One line comes from each of the two calls, which shows that the fight rule also covers the
    // call that goes straight to the secondary network.
    EXPECT_EQ(linesContaining(AdManager::HeldBackInAFight), 2u);
    EXPECT_EQ(linesContaining("SecondaryAdNetwork: show interstitial"), 0u);
}
