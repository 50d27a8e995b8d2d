#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.hpp"

namespace platform {

// A reward that can be claimed once a day. Consecutive days walk through `rewards` (and start
// over after the last); missing a whole day starts over from the first. Its state lives in
// the store: "LastReward" (the index last claimed), "LastRewardTime" (seconds since the epoch,
// as text) and "DebugTime" (seconds added to the clock, to try the screen out).
class DailyReward : public Component {
  public:
    static constexpr std::int64_t Day = 24 * 60 * 60;

    std::vector<std::int32_t> rewards = {100};
    // Told of each claim with the amount; handlers added by the game.
    std::vector<std::function<void(std::int32_t)>> onClaim;

    DailyReward();
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

    bool available() const;
    // Index into rewards of the next claim.
    std::size_t nextIndex() const;
    // Seconds until the next claim; 0 when one is available.
    std::int64_t secondsUntilNext() const;
    // Claims when available; the amount claimed, or 0.
    std::int32_t Claim();

    // The clock, in seconds since the epoch; the system clock unless set (tests set it).
    static std::int64_t now();
    static void setClock(std::function<std::int64_t()> clock);
    static void resetClassWide();

  private:
    bool claimedBefore() const;
    std::int64_t lastTime() const;
    static std::function<std::int64_t()>& clock();
};

void registerRewardTypes();

}  // namespace platform
