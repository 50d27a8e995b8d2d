#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_event_queue.hpp"
#include "platform/ads/show_result.hpp"
#include "platform/ads/shown_advert.hpp"
#include "platform/core/component.hpp"

namespace platform::ads {

// What the three simulated advertising networks share: they log every call they get and
// answer through the frame loop, a set number of frames later, never inside the call.
// A shown full-screen advert closes by itself after showFrames; a window holds it on screen
// until the viewer closes or skips it (holdUntilDismissed).
class SimulatedAdNetwork : public Component {
public:
    int eventDelayFrames = 1;    // frames until the network answers a call (at least 1)
    int showFrames = 1;          // frames an advert stays on screen before it closes (at least 1)
    float videoSeconds = 15.0f;  // how long a video advert runs in real time (above 0)
    bool holdUntilDismissed = false;  // shown adverts wait for dismiss() instead of closing

    void update() override;
    // The shared settings: "eventDelayFrames", "showFrames", "videoSeconds".
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

    // The full-screen adverts on screen, in the order they were shown.
    std::vector<ShownAdvert> shownAdverts() const;
    // The viewer closes or skips an advert on screen. Its events follow through the frame
    // loop exactly as when it closes by itself (a skipped video ends as skipped, a closed one
    // as finished). False, and nothing done, for an advert that is not on screen or an end it
    // does not offer: a video closes only once it ran to its end and is skipped only before.
    bool dismiss(int advertId, AdvertEnd how);

    // For the networks' adverts: puts one on screen, shown now. `end` runs once with the
    // result when it leaves the screen: `result` when it closes by itself closeDelay() frames
    // from now (unless held), or the viewer's choice. Returns the advert's id.
    int showAdvert(ShownAdvert::Kind kind, std::string location, ShowResult result,
                   std::function<void(ShowResult)> end);
    // Takes an advert off the screen without its events (its owner is gone).
    void withdrawAdvert(int advertId);

    std::size_t pendingEvents() const { return queue_.pending(); }

    // Runs event `frames` frames from now (at least one frame later).
    void post(int frames, std::function<void()> event);
    // The answer to a call, eventDelayFrames from now.
    void answer(std::function<void()> event) { post(eventDelayFrames, std::move(event)); }
    int closeDelay() const { return eventDelayFrames + (showFrames < 1 ? 1 : showFrames); }

    // Writes "<network>: <what>" to the debug log.
    void say(std::string_view what) const;
    virtual std::string_view networkName() const = 0;

private:
    struct Held {
        ShownAdvert advert;
        ShowResult result;  // how it ends by itself
        std::function<void(ShowResult)> end;
        bool overdue = false;    // its time is up, but it was held
        bool dismissed = false;  // its end is on its way
    };

    Held* held(int advertId);
    void closeByItself(int advertId);
    void finish(int advertId, ShowResult result);

    AdEventQueue queue_;
    std::vector<Held> adverts_;
    int nextAdvertId_ = 1;
};

}  // namespace platform::ads
