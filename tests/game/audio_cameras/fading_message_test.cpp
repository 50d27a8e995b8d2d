/*
 * Checks that a message fades out over the first 2.5 seconds and is then destroyed, with a Ref
 * that turns false showing when it has gone.
 */
#include "game/audio_cameras/fading_message.hpp"

#include <gtest/gtest.h>

#include "game/game_test.hpp"
#include "platform/ui/text.hpp"

using namespace game;
using namespace platform;

namespace {

class FadingMessageTest : public game_test::GameTest {
  protected:
    GameObject& makeMessage() {
        auto& o = world.createGameObject("Message");
        auto& text = o.addComponent<Text>();
        text.setColor({0.2f, 0.4f, 0.6f, 1.0f});
        o.addComponent<FadingMessage>();
        return o;
    }
};

}  // namespace

TEST_F(FadingMessageTest, FadesOverTheFirstTwoAndAHalfSecondsKeepingItsColour) {
    GameObject& o = makeMessage();
    Ref<GameObject> message(o);
    world.runFor(1.25);
    const Color c = o.getComponent<Text>()->color();
    // Half of the 2.5 seconds has passed, so half the opacity is left. The checks below fall at
    // 2.45 and 2.55 seconds, either side of the end.
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    EXPECT_EQ(c.r, 0.2f);
    EXPECT_EQ(c.b, 0.6f);
    world.runFor(1.2);
    EXPECT_TRUE(message);
    world.runFor(0.1);
    EXPECT_FALSE(message);
}

TEST_F(FadingMessageTest, AMessageMadeLateGoesOnItsFirstFrame) {
    // The fade is not counted from the message's creation: at 3 seconds its time is already over.
    world.runFor(3.0);
    Ref<GameObject> message(makeMessage());
    world.step();
    EXPECT_FALSE(message);
}
