#include "platform/ads/simulated_ad_network.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"

namespace platform::ads {

void SimulatedAdNetwork::update() { queue_.deliverDue(time().frameCount); }

void SimulatedAdNetwork::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    for (auto [key, field] :
         {std::pair{"eventDelayFrames", &eventDelayFrames}, std::pair{"showFrames", &showFrames}}) {
        int value = *field;
        if (!reader.read(settings, key, value)) continue;
        if (value < 1) {
            reader.error(key, "must be at least 1, not " + std::to_string(value));
            continue;
        }
        *field = value;
    }
}

void SimulatedAdNetwork::post(int frames, std::function<void()> event) {
    queue_.post(time().frameCount + (frames < 1 ? 1 : frames), std::move(event));
}

void SimulatedAdNetwork::say(std::string_view what) const {
    Debug::log(std::string(networkName()) + ": " + std::string(what));
}

}  // namespace platform::ads
