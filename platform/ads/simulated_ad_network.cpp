/*
 * Keeps the adverts on screen as a list of records and ends them through a queue counted in
 * frames. Showing an advert posts its closing; update() delivers what is due, and a closing that
 * comes due while adverts are held only marks the record overdue. A viewer's dismissal posts an
 * answer instead. These routes meet in finish(), which removes the record before it runs the end
 * callback, so that callback runs at most once.
 */
#include "platform/ads/simulated_ad_network.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"

namespace platform::ads {

namespace {

std::string describe(const ShownAdvert& advert) {
    std::string text = advert.isVideo() ? "video" : "interstitial";
    if (!advert.location.empty()) text += " at " + advert.location;
    return text;
}

}  // namespace

void SimulatedAdNetwork::update() {
    queue_.deliverDue(time().frameCount);
    // Released from holding: what was held past its time closes now, as it would have.
    if (holdUntilDismissed) return;
    std::vector<int> overdue;
    // The ids are gathered first because finish() erases from adverts_ and its callback may show
    // new adverts; either would break this loop.
    for (const Held& h : adverts_)
        if (h.overdue && !h.dismissed) overdue.push_back(h.advert.id);
    // Looked up again by id, since the callback of an earlier one may have withdrawn a later one.
    for (int id : overdue)
        if (Held* h = held(id)) finish(id, h->result);
}

void SimulatedAdNetwork::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    for (auto [key, field] :
         {std::pair{"eventDelayFrames", &eventDelayFrames}, std::pair{"showFrames", &showFrames}}) {
        // Read into a copy, so a refused number leaves the setting as it was.
        int value = *field;
        if (!reader.read(settings, key, value)) continue;
        if (value < 1) {
            reader.error(key, "must be at least 1, not " + std::to_string(value));
            continue;
        }
        *field = value;
    }
    float seconds = videoSeconds;
    if (reader.read(settings, "videoSeconds", seconds)) {
        if (seconds > 0.0f)
            videoSeconds = seconds;
        else
            reader.error("videoSeconds", fmt::format("must be above 0, not {}", seconds));
    }
}

void SimulatedAdNetwork::post(int frames, std::function<void()> event) {
    // A count below 1 becomes 1: posted in frame 100 with 0, the event is due in frame 101.
    queue_.post(time().frameCount + (frames < 1 ? 1 : frames), std::move(event));
}

void SimulatedAdNetwork::say(std::string_view what) const {
    Debug::log(std::string(networkName()) + ": " + std::string(what));
}

std::vector<ShownAdvert> SimulatedAdNetwork::shownAdverts() const {
    std::vector<ShownAdvert> out;
    for (const Held& h : adverts_)
        if (!h.dismissed) out.push_back(h.advert);
    return out;
}

int SimulatedAdNetwork::showAdvert(ShownAdvert::Kind kind, std::string location, ShowResult result,
                                   std::function<void(ShowResult)> end) {
    const int id = nextAdvertId_++;
    ShownAdvert advert{id, kind, std::move(location), time().realtimeSinceStartup,
                       kind == ShownAdvert::Kind::Video ? videoSeconds : 0.0f};
    adverts_.push_back({std::move(advert), result, std::move(end)});
    // Carries the id and not a pointer, because adverts_ may move its records or lose this one
    // before the event is due.
    post(closeDelay(), [self = Ref<SimulatedAdNetwork>(this), id] {
        if (self) self->closeByItself(id);
    });
    return id;
}

void SimulatedAdNetwork::withdrawAdvert(int advertId) {
    std::erase_if(adverts_, [advertId](const Held& h) { return h.advert.id == advertId; });
}

bool SimulatedAdNetwork::dismiss(int advertId, AdvertEnd how) {
    Held* h = held(advertId);
    if (!h || h->dismissed) return false;
    const bool ended = h->advert.ended(time().realtimeSinceStartup);
    // A 15 second video can only be skipped at 10 seconds and only closed from 15 on; an
    // interstitial can be closed at once and never skipped.
    const bool offered = how == AdvertEnd::Close ? ended : h->advert.isVideo() && !ended;
    if (!offered) return false;
    // The record stays until the answer comes, as finish() needs its callback. Meanwhile the flag
    // hides it and blocks a second dismissal and the closing by itself.
    h->dismissed = true;
    say(std::string(how == AdvertEnd::Close ? "close " : "skip ") + describe(h->advert));
    const ShowResult result = how == AdvertEnd::Close ? ShowResult::Finished : ShowResult::Skipped;
    answer([self = Ref<SimulatedAdNetwork>(this), advertId, result] {
        if (self) self->finish(advertId, result);
    });
    return true;
}

SimulatedAdNetwork::Held* SimulatedAdNetwork::held(int advertId) {
    auto it = std::find_if(adverts_.begin(), adverts_.end(),
                           [advertId](const Held& h) { return h.advert.id == advertId; });
    return it == adverts_.end() ? nullptr : &*it;
}

void SimulatedAdNetwork::closeByItself(int advertId) {
    Held* h = held(advertId);
    if (!h || h->dismissed) return;
    if (holdUntilDismissed) {
        h->overdue = true;
        return;
    }
    finish(advertId, h->result);
}

void SimulatedAdNetwork::finish(int advertId, ShowResult result) {
    Held* h = held(advertId);
    if (!h) return;
    // Taken out before the record that owns it is erased, and run last because it may change
    // adverts_.
    auto end = std::move(h->end);
    withdrawAdvert(advertId);
    if (end) end(result);
}

}  // namespace platform::ads
