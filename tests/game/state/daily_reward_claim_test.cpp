/*
 * Claims two daily rewards under a clock the test controls and checks their sum.
 */
#include "game/state/daily_reward_claim.hpp"

#include <gtest/gtest.h>

#include "game/state/stored_keys.hpp"
#include "game/game_test.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/rewards/daily_reward.hpp"

using namespace game;
using namespace platform;

namespace {
class DailyRewardClaimTest : public game_test::GameTest {};
}  // namespace

TEST_F(DailyRewardClaimTest, EachClaimAddsToTheRunningTotal) {
    std::int64_t now = 1'000'000;
    // The clock reads now by reference, so adding a Day below makes the second claim due without
    // waiting.
    DailyReward::setClock([&now] { return now; });
    loadScene(R"({"objects": [{"name": "Daily", "components": [
        {"type": "DailyReward", "rewards": [50, 75]}, {"type": "DailyRewardClaim"}]}]})");
    auto& r = *world.findObjectOfType<DailyReward>();
    r.Claim();
    now += DailyReward::Day;
    r.Claim();
    // 50 + 75: the second claim must not overwrite the first.
    EXPECT_EQ(Prefs::getInt(StoredKeys::MyRewardKey), 125);
}
