/*
 * Checks an image's fill amount and the reading of its settings from JSON. The fill amount is held
 * between 0 and 1 whether it is set in code or read from a scene, and a type name that is not
 * known is reported to the reader.
 */
#include "platform/ui/image.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class ImageTest : public testing_support::WorldTest {
protected:
    // The world is a member of the base class, so it already exists when this initialiser runs.
    Image& image = world.createGameObject("HealthBar").addComponent<Image>();
};

}  // namespace

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float given;
        float kept;
    };
    const Case cases[] = {
        {0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.125f, 0.0f}};
    for (const auto& c : cases) {
        image.setFillAmount(c.given);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << c.given;
    }
    // Health arithmetic in 32-bit floats: ten hits of 0.1 leave the bar empty, not below.
    image.setFillAmount(1.0f);
    // The ten hits end near zero, give or take rounding, and the eleventh would reach about -0.1
    // if the setter did not hold it at 0.
    for (int i = 0; i < 11; ++i) image.setFillAmount(image.fillAmount() - 0.1f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(ImageTest, SettingsGiveSpriteFillAndColourAndAnUnknownTypeIsReported) {
    SceneReader reader(world, "scenes/Arena.json");
    image.deserialize(nlohmann::json::parse(R"({"sprite": "Bar", "imageType": "Filled",
        "fillMethod": "Radial360", "fillAmount": 3, "color": [1, 0, 0, 0.5]})"),
                      reader);
    EXPECT_EQ(image.sprite(), "Bar");
    EXPECT_EQ(image.type(), Image::Type::Filled);
    EXPECT_EQ(image.fillMethod(), Image::FillMethod::Radial360);
    // The 3 in the settings is brought down to 1, as the setter does.
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    EXPECT_EQ(image.color(), (Color{1, 0, 0, 0.5f}));
    image.deserialize(nlohmann::json::parse(R"({"imageType": "Tiled"})"), reader);
    // The unknown name leaves the earlier type in place. A count of one error also shows that the
    // first, valid settings raised none.
    EXPECT_EQ(image.type(), Image::Type::Filled);
    EXPECT_EQ(reader.errorCount(), 1);
}
