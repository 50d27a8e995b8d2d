#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ads/ad_event_queue.hpp"
#include "platform/core/component.hpp"

namespace platform::ads {

// What the three simulated advertising networks share: they log every call they get and
// answer through the frame loop, a set number of frames later, never inside the call.
class SimulatedAdNetwork : public Component {
public:
    int eventDelayFrames = 1;  // frames until the network answers a call (at least 1)
    int showFrames = 1;        // frames an advert stays on screen before it closes (at least 1)

    void update() override;
    // The shared settings: "eventDelayFrames", "showFrames".
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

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
    AdEventQueue queue_;
};

}  // namespace platform::ads
