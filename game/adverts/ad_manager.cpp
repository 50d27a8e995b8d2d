/*
 * Runs the game's adverts over three networks, with one AdManager kept alive across scenes through
 * `instance`. awake settles which manager stays, attaches the networks and asks for the banner;
 * start then readies the video and secondary networks and loads the first interstitial. The Show
 * methods use what earlier requests loaded, and some fall back to another network when nothing is
 * ready. Network events come back through handlers that hold a Ref and test it before calling the
 * manager, and the close of an interstitial requests its replacement. Pacing rests on
 * lastShownScene_, which is shared by the whole class.
 */
#include "game/adverts/ad_manager.hpp"

#include <nlohmann/json.hpp>

#include "game/arena/game_play_fighting.hpp"
#include "game/state/coin_balance.hpp"
#include "game/city/timer.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace game {

using namespace platform::ads;
using platform::Debug;
using platform::Ref;

AdManager::AdManager() {
    // Scene buttons call these by name. A button may pass the video flag; the interstitial
    // a button asks adshowGameover to show is the normal one.
    auto videoFlag = [](const nlohmann::json& a) { return a.is_boolean() && a.get<bool>(); };
    // videoFlag tests is_boolean() before get<bool>(), since nlohmann::json throws when the type
    // does not match. A button that passes nothing usable therefore counts as false and gets the
    // normal interstitial.
    registerOperation("ShowInterstitial", [this, videoFlag](const nlohmann::json& a) {
        ShowInterstitial(videoFlag(a));
    });
    registerOperation("ShowSecondaryInterstitialOnly", [this] { ShowSecondaryInterstitialOnly(); });
    registerOperation("ShowPrimaryInterstitialOnly", [this, videoFlag](const nlohmann::json& a) {
        ShowPrimaryInterstitialOnly(videoFlag(a));
    });
    registerOperation("ShowVideoAdOnly", [this] { ShowVideoAdOnly(); });
    // The pointer is fetched when the button is pressed, not when the operation is registered,
    // because each RequestInterstitial(false, ...) puts a new ad into normalInterstitial.
    registerOperation("adshowGameover", [this] { adshowGameover(normalInterstitial.get()); });
    registerOperation("ShowBanner", [this] { ShowBanner(); });
    registerOperation("HideBanner", [this] { HideBanner(); });
    registerOperation("ShowInHouseAd", [this] { ShowInHouseAd(); });
    registerOperation("ShowRewardedAd", [this] { ShowRewardedAd(); });
}

// Prefers a network component already on the manager's object, so one set up in the scene is kept
// and not doubled, and adds one only when there is none.
template <class Network>
Network& AdManager::networkOnOwnObject() {
    if (auto* n = getComponent<Network>()) return *n;
    return addComponent<Network>();
}

// Settings must be read before this runs, since RequestBanner uses androidBanner here. A later
// manager returns before its network Refs are set, which is one reason the other methods test them
// for null.
void AdManager::awake() {
    if (instance && !isInstance()) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
    primary_ = &networkOnOwnObject<PrimaryAdNetwork>();
    secondary_ = &networkOnOwnObject<SecondaryAdNetwork>();
    video_ = &networkOnOwnObject<VideoAdNetwork>();
    // Subscribed once, by the surviving manager only, so a duplicate never handles the same
    // completion a second time.
    secondary_->didCompleteRewardedVideo.add(
        [self = Ref<AdManager>(this)](const std::string& location, int reward) {
            if (self) self->HandleRewardedVideoCompleted(location, reward);
        });
    // The primary network is initialized before RequestBanner creates a view on it.
    primary_->initialize("");
    RequestBanner();
}

void AdManager::start() {
    if (!isInstance()) return;  // a second manager, removed at the end of this frame
    if (video_) video_->initialize(videoAdId, isTesting);
    // Caches both kinds of secondary advert ahead of time, so that the fallbacks in
    // ShowInterstitial and ShowRewardedAd have something to show.
    if (secondary_) {
        secondary_->cacheRewardedVideo(SecondaryAdNetwork::DefaultLocation);
        secondary_->cacheInterstitial(SecondaryAdNetwork::DefaultLocation);
    }
    // Fills the normal slot without showing it; the ad waits there for a later Show call.
    RequestInterstitial(false, false);
}

// Only the current instance clears the shared Ref. Without the test, a duplicate removing itself
// would also unregister the manager that stays.
void AdManager::onDestroy() {
    if (isInstance()) instance.reset();
}

void AdManager::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "androidInterstitial", androidInterstitial);
    reader.read(settings, "androidBanner", androidBanner);
    reader.read(settings, "androidRewarded", androidRewarded);
    reader.read(settings, "iOSInterstitial", iOSInterstitial);
    reader.read(settings, "iOSBanner", iOSBanner);
    reader.read(settings, "iOSRewarded", iOSRewarded);
    reader.read(settings, "videoAdId", videoAdId);
    reader.read(settings, "isTesting", isTesting);
    reader.read(settings, "testDeviceId", testDeviceId);
    reader.read(settings, "paced", paced);
}

// --- showing --------------------------------------------------------------------------

bool AdManager::mayShowInterstitial() {
    // Without pacing neither the fight nor the last screen matters, though shownNow still records
    // each show.
    if (!paced) return true;
    if (!world().findObjectsOfType<GamePlayFighting>().empty()) {
        platform::Debug::log(HeldBackInAFight);
        return false;
    }
    const int screen = world().sceneManager().activeSceneHandle();
    // Compares scene load handles. If the last ad showed on handle 7, then 7 (difference 0) and 8
    // (difference 1) are held back, and 9 (difference 2) may show. Before the first recorded show
    // the optional is empty and this rule does not apply.
    if (lastShownScene_ && screen - *lastShownScene_ <= 1) {
        platform::Debug::log(HeldBackInARow);
        return false;
    }
    return true;
}

void AdManager::shownNow() { lastShownScene_ = world().sceneManager().activeSceneHandle(); }

// Tries the primary network's ad in the chosen slot, then the secondary network. True means that a
// primary ad was shown; the fallback returns false even when the secondary network had an advert
// ready, so callers can't read false as "nothing appeared".
bool AdManager::ShowInterstitial(bool video) {
    if (!mayShowInterstitial()) return false;
    const auto& ad = video ? videoInterstitial : normalInterstitial;
    if (ad && ad->isLoaded()) {
        ad->show();
        shownNow();
        return true;
    }
    // Readiness is asked before the show call, so the screen is marked only if the secondary
    // network had an advert at that moment. An attempt with nothing ready does not hold back the
    // next screen.
    if (secondary_ && secondary_->hasInterstitial(SecondaryAdNetwork::DefaultLocation)) shownNow();
    if (secondary_) secondary_->showInterstitial(SecondaryAdNetwork::DefaultLocation);
    return false;
}

// Shows exactly the given ad, with no fallback to another network. A null or unloaded ad does
// nothing, so callers may pass an empty slot's pointer.
void AdManager::ShowInterstitial(PrimaryInterstitial* ad) {
    if (ad && ad->isLoaded()) ad->show();
}

void AdManager::ShowSecondaryInterstitialOnly() {
    if (!secondary_ || !mayShowInterstitial()) return;
    if (secondary_->hasInterstitial(SecondaryAdNetwork::DefaultLocation)) {
        shownNow();
        secondary_->showInterstitial(SecondaryAdNetwork::DefaultLocation);
    } else {
        // Nothing shows on this call; the advert is cached so that a later call can find one.
        secondary_->cacheInterstitial(SecondaryAdNetwork::DefaultLocation);
    }
}

void AdManager::ShowPrimaryInterstitialOnly(bool video) {
    ShowInterstitial(video ? videoInterstitial.get() : normalInterstitial.get());
}

void AdManager::ShowVideoAdOnly() {
    if (video_) video_->show();
}

// Falls back to the video-ad network when the ad is null or not loaded, and does nothing if that
// network is missing too.
void AdManager::adshowGameover(PrimaryInterstitial* ad) {
    if (ad && ad->isLoaded())
        ad->show();
    else
        ShowVideoAdOnly();
}

// With no banner view yet, asks for a new one; otherwise brings back the one that HideBanner hid,
// without a new request.
void AdManager::ShowBanner() {
    if (!bannerView)
        RequestBanner();
    else
        bannerView->show();
}

void AdManager::HideBanner() {
    if (bannerView) bannerView->hide();
}

void AdManager::ShowInHouseAd() {
    platform::GameObject* canvas = world().findWithTag("Canvas");
    // The child count is tested as well because the panel is taken at childCount() - 1, which
    // would be -1 on an empty canvas.
    if (!canvas || canvas->transform().childCount() == 0) {
        Debug::logWarning("AdManager: no object tagged \"Canvas\" with an advert panel to show");
        return;
    }
    // The advert panel must be the last child of the canvas: with four children, index 3 is
    // activated. Adding another child after it changes what this shows.
    canvas->transform()
        .getChild(canvas->transform().childCount() - 1)
        ->gameObject()
        .setActive(true);
}

void AdManager::ShowRewardedAd() {
    // Restarting the cool-down shuts RewardedVideoGate::open until Totaltime is back at zero or
    // below.
    Timer::Totaltime = Timer::CoolDown;
    // Asks for the same placement as RewardedVideoGate does, and likewise prefers the video-ad
    // network to the secondary one.
    if (video_ && video_->isReady(RewardedPlacement)) {
        CoinBalance::credit(RewardedVideoCredit);
        video_->show(RewardedPlacement, [self = Ref<AdManager>(this)](ShowResult result) {
            if (self) self->AdCallbackhandler(result);
        });
        return;
    }
    CoinBalance::credit(RewardedVideoCredit);
    if (secondary_) secondary_->showRewardedVideo(SecondaryAdNetwork::DefaultLocation);
}

// --- requests -------------------------------------------------------------------------

void AdManager::RequestBanner() {
    if (!primary_) return;
    // The old view is destroyed before its replacement is created, so the manager never holds two
    // banners at the top of the screen.
    if (bannerView) bannerView->destroy();
    bannerView = PrimaryBannerView::create(*primary_, androidBanner, AdSize::standardBanner(),
                                           AdPosition::Top);
    Ref<AdManager> self(this);
    // All handlers are attached before loadAd below, so an event raised during the load is not
    // missed.
    bannerView->onAdLoaded.add([self](PrimaryBannerView& b) {
        if (self) self->HandleAdLoaded(b);
    });
    bannerView->onAdFailedToLoad.add([self](PrimaryBannerView& b, const std::string& m) {
        if (self) self->HandleAdFailedToLoad(b, m);
    });
    bannerView->onAdOpening.add([self](PrimaryBannerView& b) {
        if (self) self->HandleAdOpened(b);
    });
    // The network has one "closed" event; closing is told first.
    bannerView->onAdClosed.add([self](PrimaryBannerView& b) {
        if (self) self->HandleAdClosing(b);
    });
    bannerView->onAdClosed.add([self](PrimaryBannerView& b) {
        if (self) self->HandleAdClosed(b);
    });
    bannerView->onAdLeavingApplication.add([self](PrimaryBannerView& b) {
        if (self) self->HandleAdLeftApplication(b);
    });
    bannerView->loadAd(PrimaryAdRequest{});
}

// Creates an interstitial, wires its events, starts loading and only then puts it in the slot
// chosen by `video`. showAfterLoaded decides which loaded handler is attached: one shows the ad at
// once, the other only logs.
void AdManager::RequestInterstitial(bool video, bool showAfterLoaded) {
    if (!primary_) return;
    auto ad = PrimaryInterstitial::create(*primary_, androidInterstitial);
    Ref<AdManager> self(this);
    if (showAfterLoaded)
        ad->onAdLoaded.add([self](PrimaryInterstitial& i) {
            if (self) self->HandleInterstitialLoadedAndShow(i);
        });
    else
        ad->onAdLoaded.add([self](PrimaryInterstitial& i) {
            if (self) self->HandleInterstitialLoaded(i);
        });
    ad->onAdFailedToLoad.add([self](PrimaryInterstitial& i, const std::string& m) {
        if (self) self->HandleInterstitialFailedToLoad(i, m);
    });
    ad->onAdOpening.add([self](PrimaryInterstitial& i) {
        if (self) self->HandleInterstitialOpened(i);
    });
    ad->onAdClosed.add([self](PrimaryInterstitial& i) {
        if (self) self->HandleInterstitialClosing(i);
    });
    ad->onAdClosed.add([self](PrimaryInterstitial& i) {
        if (self) self->HandleInterstitialClosed(i);
    });
    ad->onAdLeavingApplication.add([self](PrimaryInterstitial& i) {
        if (self) self->HandleInterstitialLeftApplication(i);
    });
    ad->loadAd(createAdRequest());
    auto& slot = video ? videoInterstitial : normalInterstitial;
    // The one replaced is released, unless it is still on screen and owes its close.
    if (slot && !slot->isShowing()) slot->destroy();
    slot = std::move(ad);
}

// Builds the request that RequestInterstitial loads with; testDeviceId is read on each call, so a
// changed setting reaches the next request.
PrimaryAdRequest AdManager::createAdRequest() const {
    PrimaryAdRequest request;
    request.testDevices = {std::string(PrimaryAdRequest::SimulatorDevice), testDeviceId};
    request.keywords = {"game"};
    request.childDirected = false;
    request.extras["color_bg"] = "9B30FF";
    return request;
}

// --- handlers -------------------------------------------------------------------------

void AdManager::HandleAdLoaded(PrimaryBannerView&) { Debug::log("HandleAdLoaded event received."); }

void AdManager::HandleAdFailedToLoad(PrimaryBannerView&, const std::string& message) {
    Debug::log("HandleFailedToReceiveAd event received with message: " + message);
}

void AdManager::HandleAdOpened(PrimaryBannerView&) { Debug::log("HandleAdOpened event received"); }

void AdManager::HandleAdClosing(PrimaryBannerView&) {
    Debug::log("HandleAdClosing event received");
}

void AdManager::HandleAdClosed(PrimaryBannerView&) { Debug::log("HandleAdClosed event received"); }

void AdManager::HandleAdLeftApplication(PrimaryBannerView&) {
    Debug::log("HandleAdLeftApplication event received");
}

void AdManager::HandleInterstitialLoaded(PrimaryInterstitial&) {
    Debug::log("HandleInterstitialLoaded event received.");
}

void AdManager::HandleInterstitialLoadedAndShow(PrimaryInterstitial& sender) {
    // Uses the sender and not a slot, because the ad is stored in its slot only after loadAd has
    // been called and may not be there yet.
    ShowInterstitial(&sender);
    Debug::log("HandleInterstitialLoaded event received.");
}

// Only logs. No retry starts here, so the slot is refilled only by another RequestInterstitial
// call.
void AdManager::HandleInterstitialFailedToLoad(PrimaryInterstitial&, const std::string& message) {
    Debug::log("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdManager::HandleInterstitialOpened(PrimaryInterstitial&) {
    Debug::log("HandleInterstitialOpened event received");
}

void AdManager::HandleInterstitialClosing(PrimaryInterstitial&) {
    Debug::log("HandleInterstitialClosing event received");
}

void AdManager::HandleInterstitialClosed(PrimaryInterstitial&) {
    Debug::log("HandleInterstitialClosed event received");
    // Loads the next ad as soon as one closes. The refill goes to the normal slot, whichever slot
    // the closed ad came from.
    RequestInterstitial(false, false);
}

void AdManager::HandleInterstitialLeftApplication(PrimaryInterstitial&) {
    Debug::log("HandleInterstitialLeftApplication event received");
}

void AdManager::HandleRewardedVideoCompleted(const std::string& location, int reward) {
    // The network's own reward amount is not what the game pays.
    CoinBalance::credit(RewardedVideoCredit);
    rewardedVideoCompleted.raise(location, reward);
}

void AdManager::AdCallbackhandler(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            Debug::log("I swear this has never happened to me before");
            break;
        case ShowResult::Skipped:
            Debug::log("Ad skipped. Son, I am dissapointed in you");
            break;
        case ShowResult::Finished:
            Debug::log("Ad Finished. Rewarding player...");
            break;
    }
}

}  // namespace game
