/*
 * Runs the daily reward against a clock that the test moves by hand and preferences kept in a
 * temporary directory. Each test claims, shifts the time and claims again, so the amount paid
 * shows which step of the reward list was reached.
 */
#include "platform/rewards/daily_reward.hpp"

#include <gtest/gtest.h>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class DailyRewardTest : public ::testing::Test {
  protected:
    DailyRewardTest() {
        resetClassWideState();
        registerComponentTypes();
        Prefs::open(dir.path() / "prefs.sqlite3");
        // The clock reads clockNow through this fixture, so it must be removed before the fixture
        // goes; the destructor's reset does that.
        DailyReward::setClock([this] { return clockNow; });
    }
    ~DailyRewardTest() override { resetClassWideState(); }
    DailyReward& make() {
        auto& r = world.createGameObject("Reward").addComponent<DailyReward>();
        r.rewards = {100, 200, 300};
        return r;
    }
    // Declared before world and so destroyed after it, which keeps the directory in place while
    // the components go.
    testing_support::TempDir dir;
    World world;
    std::int64_t clockNow = 1'700'000'000;
};

}  // namespace

TEST_F(DailyRewardTest, OneClaimADayWalkingThroughTheRewards) {
    auto& r = make();
    std::vector<std::int32_t> told;
    r.onClaim.emplace_back([&told](std::int32_t amount) { told.push_back(amount); });
    EXPECT_TRUE(r.available());
    EXPECT_EQ(r.Claim(), 100);
    EXPECT_FALSE(r.available());
    EXPECT_EQ(r.Claim(), 0);
    clockNow += DailyReward::Day - 10;
    EXPECT_EQ(r.secondsUntilNext(), 10);
    clockNow += 10;
    EXPECT_EQ(r.Claim(), 200);
    // An hour late is still the next day's claim, so the walk goes on to 300.
    clockNow += DailyReward::Day + 3600;
    EXPECT_EQ(r.Claim(), 300);
    clockNow += DailyReward::Day;
    EXPECT_EQ(r.Claim(), 100);  // round again
    EXPECT_EQ(told, (std::vector<std::int32_t>{100, 200, 300, 100}));
}

TEST_F(DailyRewardTest, AMissedDayStartsOverAndTheDebugOffsetMovesTheClock) {
    auto& r = make();
    r.Claim();
    clockNow += DailyReward::Day;
    r.Claim();  // 200
    // The offset is added to the clock. Three days on, a day has been missed, so the next claim
    // starts again at index 0 and not at 300.
    Prefs::setInt("DebugTime", 3 * static_cast<std::int32_t>(DailyReward::Day));
    EXPECT_TRUE(r.available());
    EXPECT_EQ(r.nextIndex(), 0u);
    EXPECT_EQ(r.Claim(), 100);
}

TEST_F(DailyRewardTest, ADamagedStoredTimeCountsAsNeverClaimed) {
    auto& r = make();
    Prefs::setString("LastRewardTime", "yesterday");
    // A valid index does not help without a readable time: the claim below pays the first reward,
    // not a later one.
    Prefs::setInt("LastReward", 1);
    EXPECT_TRUE(r.available());
    EXPECT_TRUE(Debug::contains(
        "DailyReward: stored \"LastRewardTime\" is not a time: \"yesterday\"; the reward "
        "counts as never claimed"));
    EXPECT_EQ(r.Claim(), 100);
}
