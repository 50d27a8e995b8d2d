/*
 * Loads small scenes and checks that the settings of texts, labels and images arrive in their
 * components. Each test passes its JSON through load, finds the object by name and reads the
 * component's getters. Settings left out or not understood must leave the component's default in
 * place.
 */
#include <gtest/gtest.h>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/world_space_label.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class UiSettingsTest : public testing_support::WorldTest {
protected:
    // The scenes name their components by type, so the types have to be known before the first
    // load.
    UiSettingsTest() { registerComponentTypes(); }
    void load(const std::string& text) {
        // Holds only what parse finds wrong. A value that a component does not know comes up
        // later, in the scene manager's load, and goes to Debug; that is how the test with
        // "Centre" gets past the check below.
        std::vector<std::string> errors;
        auto scene = SceneDescription::parse(text, "scenes/Folkvale.json", errors);
        ASSERT_TRUE(scene && errors.empty());
        world.sceneManager().load(*scene);
    }
};

}  // namespace

TEST_F(UiSettingsTest, TextsAndWorldSpaceLabelsReadTheirSettings) {
    // The first colour has three numbers and is expected back with an alpha of 1.
    load(R"({"objects": [
        {"name": "TimeText", "components": [{"type": "Text", "text": "04:10", "fontSize": 32,
            "alignment": "MiddleCenter", "color": [1, 1, 0]}]},
        {"name": "Citizen", "components": [{"type": "WorldSpaceLabel", "characterSize": 0.5,
            "anchor": "UpperCenter", "alignment": "Center", "tabSize": 4, "richText": true,
            "color": [1, 1, 1, 1]}]}
    ]})");
    auto* text = world.find("TimeText")->getComponent<Text>();
    EXPECT_EQ(text->text(), "04:10");
    EXPECT_EQ(text->fontSize(), 32);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(text->color(), (Color{1, 1, 0, 1}));
    auto* label = world.find("Citizen")->getComponent<WorldSpaceLabel>();
    EXPECT_FLOAT_EQ(label->characterSize(), 0.5f);
    EXPECT_EQ(label->anchor(), TextAnchor::UpperCenter);
    EXPECT_EQ(label->alignment(), TextAlignment::Center);
    EXPECT_EQ(label->text(), "");
    // The point is a fraction of the box with y counted upwards, so the upper centre is half
    // across and 1 up.
    EXPECT_EQ(textAnchorPoint(label->anchor()), (Vector2{0.5f, 1.0f}));
}

TEST_F(UiSettingsTest, AGraphicIsARaycastTargetUnlessItsSettingsSayNot) {
    // Title leaves the setting out to show the default, while Cover turns it off.
    load(R"({"objects": [
        {"name": "Cover", "components": [{"type": "Image", "raycastTarget": false}]},
        {"name": "Title", "components": [{"type": "Text", "text": "Rooster"}]}
    ]})");
    EXPECT_FALSE(world.find("Cover")->getComponent<Image>()->raycastTarget());
    EXPECT_TRUE(world.find("Title")->getComponent<Text>()->raycastTarget());
}

TEST_F(UiSettingsTest, AnUnknownAlignmentIsReportedAndTheDefaultStays) {
    // "Centre" is wrong on purpose: the names join a row and a column, as in MiddleCenter. The
    // text beside it must still be read.
    load(R"({"objects": [{"name": "Earning", "components": [
        {"type": "Text", "text": "$0", "alignment": "Centre"}]}]})");
    auto* text = world.find("Earning")->getComponent<Text>();
    EXPECT_EQ(text->text(), "$0");
    EXPECT_EQ(text->alignment(), TextAnchor::UpperLeft);
    EXPECT_TRUE(Debug::contains(
        "scenes/Folkvale.json: Earning: \"alignment\" names no known value: \"Centre\""));
}
