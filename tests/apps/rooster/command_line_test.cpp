/*
 * Drives the rooster command line from inside the test process and judges it by what a user would
 * see: the returned status, the text on the two streams and the files left in a data folder.
 * Arguments go through the fixture's run(), which builds a new CommandLine for each call, so what
 * carries over between two calls in one test is the data folder and the process-wide game state.
 * Progress is planted or read back through the static Prefs store, opened on the same file the
 * program uses.
 */
#include "apps/rooster/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/rooster/data_folder.hpp"
#include "game/class_wide.hpp"
#include "platform/prefs/prefs.hpp"
#include "support/world_test.hpp"

using rooster::CommandLine;

namespace {

// Class-wide game state outlives a CommandLine, so it is reset both before and after each test;
// otherwise a level or coin count from one test could show up in the status of the next.
class RoosterCommandLineTest : public ::testing::Test {
  protected:
    RoosterCommandLineTest() { game::resetClassWideState(); }
    ~RoosterCommandLineTest() override { game::resetClassWideState(); }

    // Both streams are emptied first, so expectations after a call see that call's output alone.
    // The arguments are taken by value because the program name is put in front of them, in the
    // place argv[0] has.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), "rooster");
        CommandLine program(out, err);
        return program.run(args);
    }
    // Gives the path without creating the folder; tests that need it beforehand create it
    // themselves, and the refused command lines rely on its absence.
    std::string data() const { return (dir.path() / "data").string(); }

    testing_support::TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
};

}  // namespace

TEST_F(RoosterCommandLineTest, HelpDescribesEveryOptionAndTheKeys) {
    EXPECT_EQ(run({"--help"}), CommandLine::kOk);
    for (const char* option : {"--headless", "--frames", "--screenshot", "--width", "--height",
                               "--data", "--scene", "--seed", "--version"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    EXPECT_NE(out.str().find("arrows or WASD"), std::string::npos);
    EXPECT_NE(out.str().find("coins N"), std::string::npos);
    EXPECT_TRUE(err.str().empty());
}

TEST_F(RoosterCommandLineTest, ABadCommandLineStopsWithStatusTwoAndNamesTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is a fragment searched for in the error text, so it may stop early: the first
    // one ends at "0", while the second goes on to "0 or more".
    const std::vector<Case> cases{
        {{"--headless", "--frames", "many"}, "--frames: \"many\" is not a whole number of 0"},
        {{"--headless", "--frames", "-3"}, "\"-3\" is not a whole number of 0 or more"},
        {{"--width", "10"}, "--width: \"10\" is not a whole number from 64 to 8192"},
        {{"--height", "9000"}, "--height: \"9000\" is not a whole number from 64 to 8192"},
        {{"--headless", "--seed", "x"}, "--seed: \"x\" is not a whole number of 0 or more"},
        {{"--headless", "--bogus"}, "--bogus"},
        {{"--headless", "--frames", "0"}, "--frames: a headless run has no window to close"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot: a screenshot needs the window"},
        {{"--headless", "--scene", "Town"},
         "--scene: \"Town\" is no scene of the game; the scenes are: Splash, "
         "CharacterSelection, Main, Loading, MainMenu, LevelSelection, Gameplay, "
         "PlayerSelection, Gameplayfighting, GameOver"},
        {{"--screenshot", (dir.path() / "gone" / "shot.png").string()},
         "--screenshot: the folder \"" + (dir.path() / "gone").string() + "\" does not exist"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // A data folder is named in every case, so that the check below for a folder that was
        // never created has a known path to look at.
        args.insert(args.end(), {"--data", data()});
        EXPECT_EQ(run(args), CommandLine::kBadInput) << c.message;
        const std::string message = err.str();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(message.rfind("rooster: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Exactly one newline means one line per error, with no usage text after it.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_TRUE(out.str().empty()) << out.str();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "nothing is written";
    }
}

TEST_F(RoosterCommandLineTest, ADataPathThatIsAFileIsRefused) {
    const auto file = dir.write("taken", "x");
    EXPECT_EQ(run({"--headless", "--data", file.string()}), CommandLine::kBadInput);
    EXPECT_EQ(err.str(), "rooster: --data: \"" + file.string() + "\" is not a folder\n");
}

TEST_F(RoosterCommandLineTest, AHeadlessRunFromTheSplashReachesTheMainMenu) {
    EXPECT_EQ(run({"--headless", "--frames", "240", "--data", data()}), CommandLine::kOk)
        << err.str();
    EXPECT_EQ(out.str(), "frames 240\nscene Main\nlevel 1\ncoins 0\n");
    EXPECT_TRUE(err.str().empty()) << err.str();
    // The main menu stored the level reached in the data folder's store.
    EXPECT_TRUE(std::filesystem::exists(rooster::DataFolder::storeFile(data())));
    // The run has returned by now, so the test opens the store itself and reads what was left on
    // disk.
    platform::Prefs::open(rooster::DataFolder::storeFile(data()));
    EXPECT_EQ(platform::Prefs::getInt("UnlockedLevels"), 1);
}

TEST_F(RoosterCommandLineTest, AHeadlessRunWithoutAFrameCountStopsAfterTenSeconds) {
    EXPECT_EQ(run({"--headless", "--data", data()}), CommandLine::kOk) << err.str();
    // 600 frames over ten seconds is 60 frames for each second of game time.
    EXPECT_EQ(out.str(), "frames 600\nscene Main\nlevel 1\ncoins 0\n");
}

TEST_F(RoosterCommandLineTest, TheProgressSavedInTheDataFolderIsWhereTheGameGoesOn) {
    std::filesystem::create_directories(data());
    platform::Prefs::open(rooster::DataFolder::storeFile(data()));
    platform::Prefs::setInt("UnlockedLevels", 3);
    platform::Prefs::setInt("ToatlEarning", 1200);
    // Closed before the run, so that the program has to open the file and find the values there.
    platform::Prefs::close();

    EXPECT_EQ(run({"--headless", "--scene", "Main", "--frames", "3", "--data", data()}),
              CommandLine::kOk)
        << err.str();
    // Level 3 and 1200 coins are the two stored values, carried through to the printed status.
    EXPECT_EQ(out.str(), "frames 3\nscene Main\nlevel 3\ncoins 1200\n");

    // Another folder is another player.
    const std::string other = (dir.path() / "other").string();
    EXPECT_EQ(run({"--headless", "--scene", "Main", "--frames", "3", "--data", other}),
              CommandLine::kOk);
    EXPECT_EQ(out.str(), "frames 3\nscene Main\nlevel 1\ncoins 0\n");
}

TEST_F(RoosterCommandLineTest, TheRunStartsAtTheSceneAsked) {
    for (const std::string scene : {"LevelSelection", "Gameplay", "GameOver"}) {
        EXPECT_EQ(run({"--headless", "--scene", scene, "--frames", "2", "--data", data()}),
                  CommandLine::kOk)
            << err.str();
        // The newlines on both sides make the whole line match: "Gameplay" would not be satisfied
        // by "Gameplayfighting".
        EXPECT_NE(out.str().find("\nscene " + scene + "\n"), std::string::npos) << out.str();
    }
}
