/*
 * Counts the shared cool-down by frame time and shows it. The value runs on below zero, which
 * readout turns into "00:00".
 */
#include "game/city/timer.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/text.hpp"

namespace game {

void Timer::update() {
    Totaltime -= time().deltaTime;
    if (timer) timer->setText(readout(Totaltime));
}

std::string Timer::readout(float seconds) {
    if (!(seconds > 0.0f)) return "00:00";
    // Both parts round down: 125.9 seconds reads "02:05". Minutes are not capped at 59.
    const auto minutes = static_cast<long>(std::floor(seconds / 60.0f));
    const auto rest = static_cast<long>(std::floor(std::fmod(seconds, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, rest);
    return text;
}

void Timer::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "timer", timer);
}

}  // namespace game
