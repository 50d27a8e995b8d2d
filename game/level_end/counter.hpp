#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace game {

// The animated coin counter: rolls the shown balance from the old value to the new one over
// `duration` and then adds the amount to the stored balance. Each count adds its own amount
// to whatever is stored when it ends, so other changes made meanwhile (another count, a
// rewarded-video credit, a revive charge) all stay. A count cut short, because its counter
// goes away with its scene or is switched off, is added at once.
class Counter : public platform::Component {
  public:
    float duration = 0.5f;
    platform::Ref<platform::Text> score;
    platform::Ref<platform::AudioSource> _audioSource;

    void awake() override;
    void onDisable() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // Begin an animated credit or debit of `target` coins; both return at once.
    void Count(std::int32_t target);
    void CountNegative(std::int32_t target);

    platform::Routine CountTo(std::int32_t target);
    platform::Routine CountFrom(std::int32_t target);

    // Counts of this counter that have not yet reached the balance.
    bool counting() const { return !running_.empty(); }
    // Coins of every running count, on any counter, not yet stored.
    static std::int64_t pendingTotal();

    // The value a count shows at progress p (0 to 1): the nearest integer, halves to even.
    static std::int64_t shownValue(std::int64_t start, std::int64_t target, double p);

    static void resetClassWide();

  private:
    struct RunningCount {
        std::uint64_t id;
        std::int64_t amount;
    };

    platform::Routine countRoutine(std::int64_t amount);
    // Adds the count to the stored balance, once; false when it was added already.
    bool settle(std::uint64_t id);
    void show(std::int64_t value);

    // Coins counted but not yet stored, by every counter; a new count rolls from the balance
    // as it will be once those are stored.
    static inline std::int64_t pendingCoins_ = 0;

    std::vector<RunningCount> running_;
    std::uint64_t nextId_ = 1;
};

}  // namespace game
