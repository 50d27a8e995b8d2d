/*
 * Hooks a handler onto the neighbouring reward component's claim event and adds each claim to a
 * stored total. That total has its own key, so a claim recorded here leaves the coin balance
 * unchanged.
 */
#include "game/state/daily_reward_claim.hpp"

#include "game/state/coin_balance.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/rewards/daily_reward.hpp"

namespace game {

void DailyRewardClaim::awake() {
    auto* reward = getComponent<platform::DailyReward>();
    if (!reward) {
        platform::Debug::logWarning("DailyRewardClaim: no daily reward on \"" +
                                    gameObject().name() + "\"");
        return;
    }
    // Appended, so handlers already attached stay. The handler is static and holds no pointer to
    // this component.
    reward->onClaim.emplace_back(&DailyRewardClaim::claimed);
}

void DailyRewardClaim::claimed(std::int32_t amount) {
    using platform::Prefs;
    // Summed in 64 bits so that saturate sees the true total.
    const std::int64_t total =
        static_cast<std::int64_t>(Prefs::getInt(StoredKeys::MyRewardKey)) + amount;
    Prefs::setInt(StoredKeys::MyRewardKey, CoinBalance::saturate(total));
    Prefs::save();
}

}  // namespace game
