/*
 * Exercises a game session directly, without the command line: its constructor seeds the random
 * generator and opens the store in the given folder, start() enters a scene, and runFrames()
 * advances it until the count is reached or the game asks to quit. The generator and the store are
 * static, so the tests observe them from outside the session.
 */
#include "apps/rooster/game_session.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/class_wide.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "support/world_test.hpp"

using rooster::GameSession;

namespace {

class GameSessionTest : public ::testing::Test {
  protected:
    GameSessionTest() { game::resetClassWideState(); }
    ~GameSessionTest() override { game::resetClassWideState(); }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(GameSessionTest, TheSeedMakesTheDrawsOfTheEnginesRandomGenerator) {
    platform::Random::initState(7);
    const int a = platform::Random::range(0, 1000000);
    const int b = platform::Random::range(0, 1000000);
    // Seeding with 99 moves the generator away from 7, so the draws can repeat only if the session
    // seeds it again.
    platform::Random::initState(99);
    GameSession session(dir.path(), 7);
    EXPECT_EQ(platform::Random::range(0, 1000000), a);
    EXPECT_EQ(platform::Random::range(0, 1000000), b);
}

TEST_F(GameSessionTest, TheSplashsQuitButtonEndsTheRun) {
    GameSession session(dir.path(), 1);
    std::string error;
    ASSERT_TRUE(session.start("Splash", error)) << error;
    EXPECT_EQ(session.runFrames(2), 2);
    platform::GameObject* quit = session.world().find("Canvas/QuitButton");
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->getComponent<platform::Button>()->click());
    EXPECT_TRUE(session.quitRequested());
    // After the quit request no frame is run, so the status below still says 2 frames, not 102.
    EXPECT_EQ(session.runFrames(100), 0);
    EXPECT_EQ(session.status(), "frames 2\nscene Splash\nlevel 1\ncoins 0\n");
}

TEST_F(GameSessionTest, TheStoreIsTheDataFoldersAndIsClosedAtTheEnd) {
    {
        // The inner scope ends this session, and its destructor closes the store before the checks
        // that follow.
        GameSession session(dir.path(), 1);
        EXPECT_EQ(platform::Prefs::path(), dir.path() / "prefs.sqlite3");
        platform::Prefs::setInt("ToatlEarning", 42);
    }
    EXPECT_FALSE(platform::Prefs::isOpen());
    GameSession again(dir.path(), 1);
    EXPECT_EQ(platform::Prefs::getInt("ToatlEarning"), 42);
}
