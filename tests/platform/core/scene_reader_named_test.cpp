/*
 * Checks that SceneReader::readNamed reads a text setting into an enum through a lookup function,
 * and that a name the lookup refuses leaves the old value in place and logs an error with the
 * scene's path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

using namespace platform;

namespace {

enum class Shade { Light, Dark };

std::optional<Shade> shadeFromName(std::string_view name) {
    if (name == "Light") return Shade::Light;
    if (name == "Dark") return Shade::Dark;
    return std::nullopt;
}

}  // namespace

TEST(SceneReaderNamed, ReadsAKnownNameAndReportsAnUnknownOneKeepingTheValue) {
    resetClassWideState();
    World world;
    SceneReader reader(world, "scenes/Test.json");
    Shade shade = Shade::Light;
    EXPECT_TRUE(reader.readNamed(nlohmann::json{{"shade", "Dark"}}, "shade", shade, shadeFromName));
    EXPECT_EQ(shade, Shade::Dark);
    EXPECT_FALSE(reader.readNamed(nlohmann::json{{"shade", "Grey"}}, "shade", shade, shadeFromName));
    EXPECT_EQ(shade, Shade::Dark);
    EXPECT_EQ(reader.errorCount(), 1);
    EXPECT_TRUE(Debug::contains("scenes/Test.json: (scene): \"shade\" names no known value: \"Grey\""));
    // An absent key also gives false, yet the count stays at 1: a missing setting is no error,
    // unlike a name that is present but unknown.
    EXPECT_FALSE(reader.readNamed(nlohmann::json::object(), "shade", shade, shadeFromName));
    EXPECT_EQ(reader.errorCount(), 1);
}
