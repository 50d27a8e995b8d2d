/*
 * Checks that Counter rolls a displayed amount towards a new balance and that the stored balance
 * receives each amount exactly once. Count and CountNegative start a roll that changes only the
 * text; the balance is written when the roll ends, or at once if the counter is destroyed or
 * switched off first. Because the amount is added to whatever balance is found then, credits,
 * charges and other counts made meanwhile survive. The fixture begins at 1000 coins, and the tests
 * stop the clock on either side of the half-second roll.
 */
#include "game/level_end/counter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/state/coin_balance.hpp"
#include "game/game_test.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

// What the city level does with the balance on its first frame: reads it and writes the
// same value back.
class BalanceWriteBack : public Component {
  public:
    // Writing back a value read earlier would wipe out a change that landed in between, so these
    // tests pin down when a count may reach the balance.
    void start() override {
        holdingreward = CoinBalance::read();
        CoinBalance::write(holdingreward);
    }
    std::int32_t holdingreward = 0;
};

class CounterTest : public game_test::GameTest {
  protected:
    // The balance is written first because the counter shows it on waking, and score is set before
    // waking for the same reason. The clip lasts 10 seconds, far longer than a roll, so silence
    // means that the counter stopped it.
    CounterTest() {
        CoinBalance::write(1000);
        auto& o = world.createGameObject("EarningText");
        text = &o.addComponent<Text>();
        auto& source = o.addComponent<AudioSource>();
        source.setPlayOnAwake(false);
        source.setClip(std::make_shared<AudioClip>("Coins", 10.0f));
        counter = &addConfigured<Counter>(o, [this](Counter& c) { c.score = text; });
    }

    Text* text = nullptr;
    Counter* counter = nullptr;
};

}  // namespace

// Halves go to the even side: 2.5 shows 2, 3.5 shows 4 and 10.5 shows 10. Progress outside 0 to 1
// is held at the ends, so 1.5 shows the target and -1 the start.
TEST(CounterValueTest, ShownValuesRoundHalvesToTheEvenNeighbour) {
    struct Case {
        std::int64_t start, target;
        double p;
        std::int64_t shown;
    };
    for (const Case& c : {Case{0, 5, 0.5, 2}, Case{0, 7, 0.5, 4}, Case{0, 3, 0.5, 2},
                          Case{1000, 1500, 0.3, 1150}, Case{1000, 800, 0.25, 950},
                          Case{10, 11, 0.5, 10}, Case{0, 100, 1.5, 100}, Case{0, 100, -1.0, 0}})
        EXPECT_EQ(Counter::shownValue(c.start, c.target, c.p), c.shown)
            << c.start << " to " << c.target << " at " << c.p;
}

TEST_F(CounterTest, ShowsTheBareBalanceAtCreation) {
    EXPECT_EQ(text->text(), "1000");
    EXPECT_EQ(counter->_audioSource.get(), counter->getComponent<AudioSource>());
}

// The roll takes 0.5 seconds, or 30 frames. The last value drawn is at frame 29: 1000 plus 500 *
// 29 / 30 is 1483.3, shown as $1483, while the stored balance gets the full 1500.
TEST_F(CounterTest, ACountRollsTheDisplayAndStoresOnlyAtTheEnd) {
    counter->Count(500);
    EXPECT_EQ(text->text(), "$1000");
    EXPECT_TRUE(counter->_audioSource->isPlaying());
    world.runFor(0.25);
    EXPECT_EQ(CoinBalance::read(), 1000);
    EXPECT_EQ(text->text(), "$1250");
    world.runFor(0.2);
    EXPECT_EQ(CoinBalance::read(), 1000);
    world.runFor(0.1);
    EXPECT_EQ(CoinBalance::read(), 1500);
    EXPECT_FALSE(counter->counting());
    EXPECT_FALSE(counter->_audioSource->isPlaying());
    // The text keeps the last rolled value, one frame short of the end.
    EXPECT_EQ(text->text(), "$1483");
}

TEST_F(CounterTest, ADebitRollsDownward) {
    counter->CountNegative(200);
    world.runFor(0.25);
    EXPECT_EQ(text->text(), "$900");
    world.runFor(0.5);
    EXPECT_EQ(CoinBalance::read(), 800);
}

TEST_F(CounterTest, NoChangeMadeDuringACountIsLost) {
    struct Case {
        const char* what;
        std::function<void(Counter&)> change;
        std::int32_t expected;
    };
    // Each expected value is 1000 + 500 plus the change: -200 gives 1300 and +500 gives 2000. A
    // count that stored the target fixed at its start would end at 1500 each time.
    const Case cases[] = {
        {"a second count", [](Counter& c) { c.CountNegative(200); }, 1300},
        {"the rewarded-video credit", [](Counter&) { CoinBalance::credit(500); }, 2000},
        {"the revive charge", [](Counter&) { CoinBalance::credit(-200); }, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoinBalance::write(1000);
        counter->Count(500);
        world.runFor(0.2);
        c.change(*counter);
        world.runFor(1.0);
        EXPECT_EQ(CoinBalance::read(), c.expected);
        EXPECT_EQ(Counter::pendingTotal(), 0);
    }
}

TEST_F(CounterTest, AnOverlappingCountRollsFromTheBalanceItWillFind) {
    counter->Count(500);
    world.runFor(0.2);
    counter->Count(100);
    EXPECT_EQ(text->text(), "$1500");  // the second count starts where the first will end
    // At 0.55 seconds the first count has ended. The second, begun at 0.2, runs until 0.7, and the
    // sound must last as long as either one does.
    world.runFor(0.35);
    EXPECT_EQ(CoinBalance::read(), 1500);
    EXPECT_TRUE(counter->_audioSource->isPlaying());  // the second still runs
    world.runFor(0.3);
    EXPECT_EQ(CoinBalance::read(), 1600);
    EXPECT_FALSE(counter->_audioSource->isPlaying());
}

TEST_F(CounterTest, ACountCutShortByASceneChangeStillReachesTheBalance) {
    // The scene below names this type, so it has to be registered before the load.
    ComponentRegistry::add<BalanceWriteBack>("BalanceWriteBack");
    counter->Count(1000);
    world.runFor(0.1);
    loadScene(
        R"({"objects": [{"name": "Main Camera", "components": [{"type": "BalanceWriteBack"}]}]})");
    // Checked before any step: the load itself destroys the counter, which hands over its 1000 at
    // once, so the write-back's start already reads 2000.
    EXPECT_EQ(CoinBalance::read(), 2000);
    world.step();
    auto* city = world.findObjectOfType<BalanceWriteBack>();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->holdingreward, 2000);
    EXPECT_EQ(CoinBalance::read(), 2000);
}

TEST_F(CounterTest, TheCityWriteBackDoesNotUndoACountStillRunning) {
    ComponentRegistry::add<BalanceWriteBack>("BalanceWriteBack");
    // Keeps the counter alive over the load, so its count is still pending when the new scene
    // reads and rewrites 1000.
    world.dontDestroyOnLoad(counter->gameObject());
    counter->Count(300);
    world.runFor(0.1);
    loadScene(
        R"({"objects": [{"name": "Main Camera", "components": [{"type": "BalanceWriteBack"}]}]})");
    world.step();
    EXPECT_TRUE(counter->counting());
    EXPECT_EQ(world.findObjectOfType<BalanceWriteBack>()->holdingreward, 1000);
    world.runFor(1.0);
    EXPECT_EQ(CoinBalance::read(), 1300);
}

// Switching off pays the outstanding amount at once, whether the component or its whole object is
// switched off. The routine left running must then find nothing more to store.
TEST_F(CounterTest, ACounterSwitchedOffMidCountStoresTheAmountOnce) {
    counter->Count(400);
    world.runFor(0.1);
    counter->setEnabled(false);
    EXPECT_EQ(CoinBalance::read(), 1400);
    world.runFor(1.0);  // its routine runs out without storing again
    EXPECT_EQ(CoinBalance::read(), 1400);

    counter->setEnabled(true);
    counter->Count(100);
    world.runFor(0.1);
    counter->gameObject().setActive(false);
    EXPECT_EQ(CoinBalance::read(), 1500);
}

TEST_F(CounterTest, TheDurationIsASetting) {
    loadScene(R"({"objects": [{"name": "Readout", "components": [{"type": "Text"},
        {"type": "Counter", "duration": 2.0, "score": "Readout"}]}]})");
    auto* c = world.find("Readout")->getComponent<Counter>();
    EXPECT_EQ(c->duration, 2.0f);
    EXPECT_EQ(world.find("Readout")->getComponent<Text>()->text(), "1000");
    // The balance is still the fixture's 1000, and the stored 100 must wait for the two seconds
    // given in the scene.
    c->Count(100);
    world.runFor(1.9);
    EXPECT_EQ(CoinBalance::read(), 1000);
    world.runFor(0.2);
    EXPECT_EQ(CoinBalance::read(), 1100);
}
