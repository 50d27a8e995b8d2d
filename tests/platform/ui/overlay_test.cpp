/*
 * Checks how long overlay texts live: a component writes them anew each frame, and they can be
 * read after the frame until the next one starts.
 */
#include "platform/ui/overlay.hpp"

#include <gtest/gtest.h>

#include "support/world_test.hpp"

using namespace platform;

namespace {

// Draws its texts every frame while it is enabled, as debug readouts do.
class Readout : public Component {
public:
    void update() override {
        auto& overlay = world().service<Overlay>();
        overlay.line("Time Step " + std::to_string(time().frameCount));
        overlay.label({10, 40, 300, 20}, "collision", Color::red());
    }
};

}  // namespace

class OverlayTest : public testing_support::WorldTest {};

TEST_F(OverlayTest, TextsOfAFrameStayReadableUntilTheNextFrameBegins) {
    auto& readout = world.createGameObject("Readout").addComponent<Readout>();
    // Three frames write six texts in all, yet two remain, because each new frame drops those of
    // the one before.
    world.runFrames(3);
    const auto& texts = world.service<Overlay>().texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Time Step 3");
    EXPECT_FALSE(texts[0].rect.has_value());
    EXPECT_EQ(texts[1].rect, (Rect{10, 40, 300, 20}));
    EXPECT_EQ(texts[1].color, Color::red());
    EXPECT_EQ(world.service<Overlay>().joined(), "Time Step 3\ncollision");

    readout.setEnabled(false);
    // The disabled readout writes nothing in this frame, so an empty list shows that the old texts
    // went.
    world.step();
    EXPECT_TRUE(world.service<Overlay>().texts().empty());
}
