// The program's window mode: a run of some frames, its picture saved.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/rooster/command_line.hpp"
#include "game/class_wide.hpp"
#include "support/world_test.hpp"

using rooster::CommandLine;

namespace {

class RoosterWindowCommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp returns at once and keeps the test body from running, though TearDown
        // still runs.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        game::resetClassWideState();
    }
    void TearDown() override { game::resetClassWideState(); }

    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), "rooster");
        // Appended to every call, so the store is kept in the temporary folder.
        args.insert(args.end(), {"--data", (dir.path() / "data").string()});
        CommandLine program(out, err);
        return program.run(args);
    }

    testing_support::TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
};

}  // namespace

TEST_F(RoosterWindowCommandLineTest, AWindowedRunOfSomeFramesSavesItsLastPicture) {
    const std::string shot = (dir.path() / "main.png").string();
    ASSERT_EQ(run({"--scene", "Main", "--frames", "3", "--width", "480", "--height", "300",
                   "--screenshot", shot}),
              CommandLine::kOk)
        << err.str();
    EXPECT_EQ(out.str(), "frames 3\nscene Main\nlevel 1\ncoins 0\n");
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for four channels per pixel whatever the file holds; the file's own count
    // goes to channels, which is not checked.
    stbi_uc* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    // The pixels can be freed before the size checks, since w and h are plain copies.
    stbi_image_free(pixels);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 300);
}

TEST_F(RoosterWindowCommandLineTest, AScreenshotThatCannotBeWrittenIsAFailure) {
    // A folder already bearing the picture's name has an existing parent, so the failure comes
    // when the picture is written, after the frames, and gives kFailed instead of kBadInput.
    const auto folder = dir.path() / "taken.png";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(run({"--frames", "1", "--width", "160", "--height", "120", "--screenshot",
                   folder.string()}),
              CommandLine::kFailed);
    EXPECT_EQ(err.str(),
              "rooster: --screenshot: \"" + folder.string() + "\" could not be written\n");
    // The status is printed even though the picture failed; with no --scene given, the run began
    // at Splash.
    EXPECT_EQ(out.str(), "frames 1\nscene Splash\nlevel 1\ncoins 0\n");
}
