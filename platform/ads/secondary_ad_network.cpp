/*
 * Simulates a network that keeps one advert slot per kind and location. Interstitials and rewarded
 * videos share the same code: the public methods only pick the kind, and cache, show and
 * finishShow do the work. A slot goes from caching to cached, then to showing, and finishShow
 * frees it and may start the next cache. Outcomes reach listeners through events raised from
 * delayed answers, and each answer first checks that the network still exists.
 */
#include "platform/ads/secondary_ad_network.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/ref.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform::ads {

namespace {

std::string_view kindName(bool interstitial) {
    return interstitial ? "interstitial" : "rewarded video";
}

}  // namespace

// Creates an empty slot the first time a location is used, so callers always get one they can
// change.
SecondaryAdNetwork::Slot& SecondaryAdNetwork::slot(Kind kind, std::string_view location) {
    auto& s = slots(kind);
    auto it = s.find(location);
    if (it == s.end()) it = s.emplace(std::string(location), Slot{}).first;
    return it->second;
}

// Looks the location up without creating a slot; one never used reads as not cached.
bool SecondaryAdNetwork::has(Kind kind, std::string_view location) const {
    const auto& s = slots(kind);
    auto it = s.find(location);
    return it != s.end() && it->second.cached;
}

void SecondaryAdNetwork::cacheInterstitial(std::string_view location) {
    cache(Kind::Interstitial, location);
}
bool SecondaryAdNetwork::hasInterstitial(std::string_view location) const {
    return has(Kind::Interstitial, location);
}
void SecondaryAdNetwork::showInterstitial(std::string_view location) {
    show(Kind::Interstitial, location);
}
void SecondaryAdNetwork::cacheRewardedVideo(std::string_view location) {
    cache(Kind::RewardedVideo, location);
}
bool SecondaryAdNetwork::hasRewardedVideo(std::string_view location) const {
    return has(Kind::RewardedVideo, location);
}
void SecondaryAdNetwork::showRewardedVideo(std::string_view location) {
    show(Kind::RewardedVideo, location);
}

void SecondaryAdNetwork::setInterstitialReady(std::string_view location, bool ready) {
    // Changes the flag alone: no event is raised and nothing is logged.
    slot(Kind::Interstitial, location).cached = ready;
}

void SecondaryAdNetwork::setRewardedVideoReady(std::string_view location, bool ready) {
    slot(Kind::RewardedVideo, location).cached = ready;
}

void SecondaryAdNetwork::cache(Kind kind, std::string_view location) {
    const bool interstitial = kind == Kind::Interstitial;
    std::string where(location);
    say("cache " + std::string(kindName(interstitial)) + " at " + where);
    Slot& s = slot(kind, location);
    // One request per slot at a time. A repeated call is logged but brings no event of its own, so
    // a caller whose advert is already cached should ask has rather than wait for one.
    if (s.cached || s.caching) return;
    s.caching = true;
    // Read now and captured, so changing the setting later does not alter an answer already on its
    // way.
    const bool fills = interstitial ? interstitialFills : rewardedVideoFills;
    answer([self = Ref<SecondaryAdNetwork>(this), kind, where, fills] {
        if (!self) return;
        // The slot is looked up again by kind and location instead of keeping the reference from
        // the call.
        Slot& answered = self->slot(kind, where);
        if (!answered.caching) return;  // set by hand meanwhile
        answered.caching = false;
        const bool isInterstitial = kind == Kind::Interstitial;
        if (fills) {
            answered.cached = true;
            (isInterstitial ? self->didCacheInterstitial : self->didCacheRewardedVideo)
                .raise(where);
        } else {
            (isInterstitial ? self->didFailToLoadInterstitial : self->didFailToLoadRewardedVideo)
                .raise(where, self->failureMessage);
        }
    });
}

void SecondaryAdNetwork::show(Kind kind, std::string_view location) {
    const bool interstitial = kind == Kind::Interstitial;
    std::string where(location);
    Slot& s = slot(kind, location);
    // A slot whose advert is on screen is refused too, even if another has been cached behind it.
    // The refusal is reported through the load-failure event, after this call has returned.
    if (!s.cached || s.showing) {
        say("show " + std::string(kindName(interstitial)) + " at " + where + ": nothing cached");
        answer([self = Ref<SecondaryAdNetwork>(this), interstitial, where] {
            if (!self) return;
            (interstitial ? self->didFailToLoadInterstitial : self->didFailToLoadRewardedVideo)
                .raise(where, "No ad cached at " + where);
        });
        return;
    }
    say("show " + std::string(kindName(interstitial)) + " at " + where);
    // The advert is spent whatever the outcome, so even a failed show needs a new cache before the
    // next try.
    s.cached = false;
    // rewardedVideoOutcome applies to rewarded videos only; an interstitial is always asked to
    // finish.
    const ShowResult result = interstitial ? ShowResult::Finished : rewardedVideoOutcome;
    // A failed show never reaches the screen: showing stays false, no display event is raised, and
    // finishShow reports the failure in a later answer.
    if (result == ShowResult::Failed) {
        answer([self = Ref<SecondaryAdNetwork>(this), kind, where] {
            if (self) self->finishShow(kind, where, ShowResult::Failed);
        });
        return;
    }
    // Set before the advert goes up, so a second show for this slot is refused until finishShow
    // clears it.
    s.showing = true;
    answer([self = Ref<SecondaryAdNetwork>(this), interstitial, where] {
        if (!self) return;
        (interstitial ? self->didDisplayInterstitial : self->didDisplayRewardedVideo).raise(where);
    });
    showAdvert(interstitial ? ShownAdvert::Kind::Interstitial : ShownAdvert::Kind::Video, where,
               result, [self = Ref<SecondaryAdNetwork>(this), kind, where](ShowResult end) {
                   if (self) self->finishShow(kind, where, end);
               });
}

void SecondaryAdNetwork::finishShow(Kind kind, const std::string& location, ShowResult result) {
    const bool interstitial = kind == Kind::Interstitial;
    // Cleared before the events below, so a handler that calls show again is not refused because
    // of the advert that just ended.
    slot(kind, location).showing = false;
    if (result == ShowResult::Failed) {
        (interstitial ? didFailToLoadInterstitial : didFailToLoadRewardedVideo)
            .raise(location, "The advert at " + location + " could not be shown");
    } else {
        // The reward depends on watching to the end: a finished video raises complete and then
        // close, a skipped one raises only close. An interstitial raises only close, even when
        // finished.
        if (!interstitial && result == ShowResult::Finished)
            didCompleteRewardedVideo.raise(location, rewardAmount);
        (interstitial ? didCloseInterstitial : didCloseRewardedVideo).raise(location);
    }
    // Runs after the handlers and after failed shows too. If a handler has already asked for the
    // next advert, cache sees the slot as busy and returns. A load that fails does not come
    // through here, so it is not retried automatically.
    if (autoCache) cache(kind, location);
}

void SecondaryAdNetwork::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    SimulatedAdNetwork::deserialize(settings, reader);
    reader.read(settings, "interstitialFills", interstitialFills);
    reader.read(settings, "rewardedVideoFills", rewardedVideoFills);
    reader.read(settings, "rewardAmount", rewardAmount);
    reader.read(settings, "autoCache", autoCache);
    reader.read(settings, "failureMessage", failureMessage);
    std::string outcome;
    if (reader.read(settings, "rewardedVideoOutcome", outcome)) {
        // An unknown word is reported to the reader and leaves the previous outcome in place.
        if (auto r = parseShowResult(outcome))
            rewardedVideoOutcome = *r;
        else
            reader.error(
                "rewardedVideoOutcome",
                "must be \"finished\", \"skipped\" or \"failed\", not \"" + outcome + "\"");
    }
}

}  // namespace platform::ads
