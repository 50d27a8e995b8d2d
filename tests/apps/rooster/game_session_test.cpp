/*
 * Runs GameSession without a window against a temporary data folder and checks its seeding,
 * quitting, storage and repeatability. Scenes are started by name and stepped by frame count, then
 * judged through the session's status text, its world and the engine's global state. The random
 * generator, the preferences and the crowd's list are global, so the order in which sessions are
 * built and destroyed matters.
 */
#include "apps/rooster/game_session.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "game/class_wide.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "support/world_test.hpp"

using rooster::GameSession;

namespace {

class GameSessionTest : public ::testing::Test {
  protected:
    // Class-wide state outlives a session, so it is reset around each test and no test inherits
    // another's level or crowd.
    GameSessionTest() { game::resetClassWideState(); }
    ~GameSessionTest() override {
        game::resetClassWideState();
        crowd::resetClassWideState();
    }

    // A headless run of the city: the game's status and where each of its citizens stands,
    // to the bit.
    std::string cityRun(std::uint64_t seed, const std::string& folder) {
        GameSession session(dir.path() / folder, seed);
        std::string error;
        EXPECT_TRUE(session.start("Gameplay", error)) << error;
        session.runFrames(900);
        std::ostringstream out;
        // Hexfloat prints a float without rounding, so comparing two texts also catches a
        // difference in the last bit.
        out << session.status() << std::hexfloat;
        int citizens = 0;
        for (const auto& c : crowd::CitizenFactory::listaGajos) {
            if (!c) continue;
            ++citizens;
            const platform::Vector3 p = c->transform().position();
            out << c->id << ' ' << p.x << ' ' << p.y << ' ' << p.z << '\n';
        }
        // Without this floor, two runs with hardly any citizens could match and prove little.
        EXPECT_GT(citizens, 100) << "the city's crowd walks";
        return out.str();
    }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(GameSessionTest, TheSeedMakesTheDrawsOfTheEnginesRandomGenerator) {
    platform::Random::initState(7);
    const int a = platform::Random::range(0, 1000000);
    const int b = platform::Random::range(0, 1000000);
    // Moves the generator off seed 7's sequence, so the matching draws below can only come from
    // the session's constructor.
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
    // Once quit is requested no frame runs, so the status still counts 2.
    EXPECT_EQ(session.runFrames(100), 0);
    EXPECT_EQ(session.status(), "frames 2\nscene Splash\nlevel 1\ncoins 0\n");
}

TEST_F(GameSessionTest, TheStoreIsTheDataFoldersAndIsClosedAtTheEnd) {
    {
        GameSession session(dir.path(), 1);
        EXPECT_EQ(platform::Prefs::path(), dir.path() / "prefs.sqlite3");
        platform::Prefs::setInt("ToatlEarning", 42);
    }
    EXPECT_FALSE(platform::Prefs::isOpen());
    GameSession again(dir.path(), 1);
    EXPECT_EQ(platform::Prefs::getInt("ToatlEarning"), 42);
}

TEST_F(GameSessionTest, AHeadlessRunOfTheCityAndItsCrowdRepeatsForASeed) {
    const std::string first = cityRun(5, "first");
    // A folder of its own keeps the first run's stored preferences out of this one.
    EXPECT_EQ(cityRun(5, "second"), first);
    EXPECT_NE(cityRun(6, "third"), first) << "the crowd draws from the seeded generator";
}
