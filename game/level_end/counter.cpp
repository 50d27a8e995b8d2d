/*
 * Moves coins into or out of CoinBalance while the score text rolls towards the result. Count and
 * CountNegative both lead to countRoutine, which enters the signed amount in running_ and in the
 * shared pendingCoins_, animates frame by frame and then calls settle. Only settle changes the
 * balance, so a finished count and one cut short go through the same step.
 */
#include "game/level_end/counter.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/state/coin_balance.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/text.hpp"

namespace game {

void Counter::awake() {
    _audioSource = getComponent<platform::AudioSource>();
    if (score) score->setText(std::to_string(CoinBalance::read()));
}

void Counter::onDisable() {
    // Switching the counter off (or removing it with its scene) ends its routines; the coins
    // of counts cut short must still reach the balance.
    auto unsettled = running_;
    // settle erases from running_, so the loop has to walk a copy.
    for (const auto& c : unsettled) settle(c.id);
}

void Counter::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "duration", duration);
    reader.reference(settings, "score", score);
}

void Counter::Count(std::int32_t target) { startRoutine(CountTo(target)); }

void Counter::CountNegative(std::int32_t target) { startRoutine(CountFrom(target)); }

platform::Routine Counter::CountTo(std::int32_t target) { return countRoutine(target); }

platform::Routine Counter::CountFrom(std::int32_t target) {
    // Widened before the sign changes, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    return countRoutine(-static_cast<std::int64_t>(target));
}

platform::Routine Counter::countRoutine(std::int64_t amount) {
    // With 1000 stored, a count of 500 rolls from 1000 to 1500; a count of 200 begun meanwhile
    // rolls from 1500 to 1700.
    const std::int64_t start = CoinBalance::read() + pendingCoins_;
    const std::uint64_t id = nextId_++;
    running_.push_back({id, amount});
    pendingCoins_ += amount;
    if (_audioSource) _audioSource->play();
    const std::int64_t target = start + amount;
    float t = 0.0f;
    // A duration of 0 skips the loop, so nothing is divided by zero and the amount settles without
    // a roll.
    while (t < duration) {
        show(shownValue(start, target, static_cast<double>(t / duration)));
        co_await platform::NextFrame{};
        t += time().deltaTime;
    }
    settle(id);
    if (_audioSource && running_.empty()) _audioSource->stop();
}

bool Counter::settle(std::uint64_t id) {
    auto it = std::find_if(running_.begin(), running_.end(),
                           [id](const RunningCount& c) { return c.id == id; });
    if (it == running_.end()) return false;
    // Copied first, since erasing the entry invalidates the iterator.
    const std::int64_t amount = it->amount;
    running_.erase(it);
    pendingCoins_ -= amount;
    CoinBalance::credit(amount);
    return true;
}

void Counter::show(std::int64_t value) {
    if (score) score->setText("$" + std::to_string(CoinBalance::saturate(value)));
}

std::int64_t Counter::pendingTotal() { return pendingCoins_; }

std::int64_t Counter::shownValue(std::int64_t start, std::int64_t target, double p) {
    p = std::clamp(p, 0.0, 1.0);
    const double value = static_cast<double>(start) + static_cast<double>(target - start) * p;
    // From 10 to 20, p = 0.25 gives 12.5 and shows 12, while p = 0.75 gives 17.5 and shows 18.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

void Counter::resetClassWide() { pendingCoins_ = 0; }

}  // namespace game
