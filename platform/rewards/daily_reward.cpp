/*
 * Works out from two stored values and a clock whether a daily reward is due and which one.
 * Claim() asks available() and nextIndex(), stores the new index and time, then tells the
 * handlers. No claim state is kept in the component, so instances share one claim history through
 * Prefs.
 */
#include "platform/rewards/daily_reward.hpp"

#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/component_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/prefs/prefs.hpp"

namespace platform {

namespace {
constexpr const char* LastRewardKey = "LastReward";
constexpr const char* LastRewardTimeKey = "LastRewardTime";
constexpr const char* DebugTimeKey = "DebugTime";
}  // namespace

DailyReward::DailyReward() {
    // The operation drops the returned amount; callers by name learn it through onClaim.
    registerOperation("Claim", [this] { Claim(); });
}

std::function<std::int64_t()>& DailyReward::clock() {
    static std::function<std::int64_t()> c;
    return c;
}

void DailyReward::setClock(std::function<std::int64_t()> c) { clock() = std::move(c); }
void DailyReward::resetClassWide() { clock() = nullptr; }

std::int64_t DailyReward::now() {
    std::int64_t t = 0;
    if (clock()) {
        t = clock()();
    } else {
        t = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
    }
    // The offset applies to stored and compared times alike: raising it by 86400 after a claim
    // makes the next reward due.
    return t + Prefs::getInt(DebugTimeKey);
}

bool DailyReward::claimedBefore() const { return Prefs::hasKey(LastRewardTimeKey); }

std::int64_t DailyReward::lastTime() const {
    const std::string text = Prefs::getString(LastRewardTimeKey);
    std::int64_t t = 0;
    // The whole text must be a number: "12x" stops early and is refused, as is an empty text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), t);
    if (error != std::errc() || end != text.data() + text.size()) {
        Debug::logWarning("DailyReward: stored \"LastRewardTime\" is not a time: \"" + text +
                          "\"; the reward counts as never claimed");
        return 0;
    }
    return t;
}

bool DailyReward::available() const { return secondsUntilNext() == 0; }

std::int64_t DailyReward::secondsUntilNext() const {
    if (!claimedBefore()) return 0;
    const std::int64_t waited = now() - lastTime();
    // With 80000 seconds waited, 86400 - 80000 = 6400 remain.
    return waited >= Day ? 0 : Day - waited;
}

std::size_t DailyReward::nextIndex() const {
    if (!claimedBefore() || rewards.empty()) return 0;
    if (now() - lastTime() >= 2 * Day) return 0;  // a day was missed
    const std::int32_t last = Prefs::getInt(LastRewardKey);
    if (last < 0) return 0;
    // With three rewards, a last index of 2 gives (2 + 1) % 3 = 0. The remainder also keeps the
    // index in range if the list has since become shorter.
    return (static_cast<std::size_t>(last) + 1) % rewards.size();
}

std::int32_t DailyReward::Claim() {
    if (rewards.empty() || !available()) return 0;
    // Must come before the writes below, since nextIndex() reads the values they replace.
    const std::size_t index = nextIndex();
    const std::int32_t amount = rewards[index];
    Prefs::setInt(LastRewardKey, static_cast<std::int32_t>(index));
    Prefs::setString(LastRewardTimeKey, std::to_string(now()));
    // The claim is stored by now, so a handler that asks sees it as taken. Handlers must not add
    // to or remove from onClaim during this loop.
    for (auto& handler : onClaim)
        if (handler) handler(amount);
    return amount;
}

void DailyReward::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "rewards", rewards);
}

void registerRewardTypes() { ComponentRegistry::add<DailyReward>("DailyReward"); }

}  // namespace platform
