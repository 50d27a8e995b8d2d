/*
 * Checks the engine-wide list of animation clips, both those read from controller files under the
 * assets root and those known without any file. The first test writes small controllers to a
 * temporary folder, points Resources at it and compares the order of the list and the lookup by
 * name.
 */
#include "platform/anim/animation_clip.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/class_wide.hpp"
#include "platform/core/resources.hpp"

namespace platform {
namespace {

void writeController(const std::filesystem::path& file, const std::string& clips) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"clips": [)" << clips
                        << R"(], "layers": [{"name": "Base Layer", "states": [{"name": "S"}]}]})";
}

TEST(AnimationClip, TheEnginesListHoldsEveryControllersClipsInPathOrder) {
    // The clip list and the assets root are shared by the whole process, so each test starts by
    // resetting them.
    resetClassWideState();
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("anim_clip_test_" + std::to_string(::getpid()));
    // B is written before A, so the expected order can only come from the paths: Wave of length 1
    // from A, then Wave of length 2 and Bow from B. The Wave of length 3 lies under Scenes and
    // must not be found, or it would win the lookup.
    writeController(root / "B" / "Animators" / "Two.json",
                    R"({"name": "Wave", "length": 2}, {"name": "Bow", "length": 1})");
    writeController(root / "A" / "Animators" / "One.json", R"({"name": "Wave", "length": 1})");
    writeController(root / "C" / "Scenes" / "Three.json", R"({"name": "Wave", "length": 3})");
    Resources::setAssetsRoot(root);

    const auto all = AnimationClip::all();
    ASSERT_EQ(all.size(), 3u) << "only controllers in folders named Animators count";
    EXPECT_EQ(all[0]->name, "Wave");
    EXPECT_FLOAT_EQ(all[0]->length, 1.0f);
    EXPECT_EQ(all[2]->name, "Bow");
    ASSERT_TRUE(AnimationClip::find("Wave"));
    EXPECT_FLOAT_EQ(AnimationClip::find("Wave")->length, 2.0f) << "the later one wins";
    EXPECT_FALSE(AnimationClip::find("Dance"));
    fs::remove_all(root);
}

TEST(AnimationClip, CrowdClipsAreKnown) {
    resetClassWideState();
    auto walk = AnimationClip::find("WalkForward");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->forward, 1.4f);
    EXPECT_TRUE(AnimationClip::find("state9"));
}

}  // namespace
}  // namespace platform
