/*
 * Checks the loading screen, which picks the next scene from its own build index, loads it in the
 * background and shows the progress in a bar. After a delay of 0.1 s the component begins the load
 * but holds back the switch. The bar then follows the progress up to 0.9, at which point the load
 * is let in and the new scene opens. An index without a successor starts no load.
 */
#include "game/menus/filling_baar.hpp"

#include <gtest/gtest.h>

#include "game/game_test.hpp"
#include "platform/ui/image.hpp"

using namespace game;
using namespace platform;

namespace {

const char* LoadingScreen = R"({"objects": [{"name": "Bar", "components": [
    {"type": "Image", "fillAmount": 0}, {"type": "FillingBaar", "LoadingBar": "Bar"}]}]})";

class FillingBaarTest : public game_test::GameTest {
  protected:
    FillingBaarTest() {
        // The order matters: a scene's position is its build index, so Loader3 has index 3 and
        // leads to Gameplay. Loader4 has no successor.
        useScenes({{"Loader0", LoadingScreen},
                   {"Loader1", LoadingScreen},
                   {"Loader2", LoadingScreen},
                   {"Loader3", LoadingScreen},
                   {"Loader4", LoadingScreen},
                   {"Main", "{}"},
                   {"CharacterSelection", "{}"},
                   {"LevelSelection", "{}"},
                   {"Gameplay", "{}"}});
    }
};

}  // namespace

TEST(FillingBaarSceneTest, TheBuildIndexChoosesTheNextScene) {
    EXPECT_EQ(FillingBaar::nextSceneFor(0), "Main");
    EXPECT_EQ(FillingBaar::nextSceneFor(1), "CharacterSelection");
    EXPECT_EQ(FillingBaar::nextSceneFor(2), "LevelSelection");
    EXPECT_EQ(FillingBaar::nextSceneFor(3), "Gameplay");
    EXPECT_EQ(FillingBaar::nextSceneFor(4), "");
    EXPECT_EQ(FillingBaar::nextSceneFor(-1), "");
}

TEST_F(FillingBaarTest, LoadsInTheBackgroundAndSwitchesOnceTheHeldLoadIsReady) {
    world.sceneManager().setAsyncLoadFrames(4);
    ASSERT_TRUE(world.sceneManager().loadScene("Loader3"));
    auto* bar = world.findObjectOfType<FillingBaar>();
    auto* image = world.find("Bar")->getComponent<Image>();
    // Stops half a frame short of 0.1 s, so rounding cannot decide whether the load has begun; the
    // next step starts it.
    world.runFor(0.1 - 1.0 / 120.0);
    EXPECT_FALSE(bar->async);
    world.step();
    ASSERT_TRUE(bar->async);
    EXPECT_FALSE(bar->async->allowSceneActivation);
    // The bar is kept across the switch, to read what it showed last.
    world.dontDestroyOnLoad(*world.find("Bar"));
    std::vector<float> fills;
    // Ten steps are a limit for a load that does not finish; four are expected.
    for (int i = 0; i < 10 && world.sceneManager().activeScene().name == "Loader3"; ++i) {
        world.step();
        fills.push_back(image->fillAmount());
    }
    EXPECT_EQ(world.sceneManager().activeScene().name, "Gameplay");
    // The load advances from the frame it began; at 0.9 the same frame lets it in.
    ASSERT_EQ(fills.size(), 4u);
    // Four load frames share the range up to 0.9: 0.9 / 4 = 0.225 for the first and 3 * 0.225 =
    // 0.675 for the third.
    EXPECT_NEAR(fills[0], 0.225f, 1e-6f);
    EXPECT_NEAR(fills[2], 0.675f, 1e-6f);
    EXPECT_NEAR(fills.back(), 0.9f, 1e-6f);
    EXPECT_TRUE(bar->async->isDone);
}

TEST_F(FillingBaarTest, OtherBuildIndicesLoadNothing) {
    ASSERT_TRUE(world.sceneManager().loadScene("Loader4"));
    auto* bar = world.findObjectOfType<FillingBaar>();
    // Far longer than the 0.1 s after which a load would have begun.
    world.runFor(2.0);
    EXPECT_FALSE(bar->async);
    EXPECT_EQ(world.sceneManager().activeScene().name, "Loader4");
}
