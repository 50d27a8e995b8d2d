/*
 * Drives the tweener through game time and checks the values it leaves on images, transforms and
 * called components. Each test starts a tween or a delayed call, runs the world to a chosen
 * moment, and compares the value with the one worked out from delay, duration and easing. The
 * other half covers endings: completion calls, cancelling, destroyed targets and zero duration.
 * The last test needs no world and checks the easing curves alone.
 */
#include "platform/tween/tweener.hpp"

#include <gtest/gtest.h>

#include "platform/core/debug.hpp"
#include "platform/ui/image.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// Counts the calls that reach it by the name "Show", so a test can tell one completion from none
// or two.
class Panel : public Component {
public:
    int shown = 0;
    Panel() {
        registerOperation("Show", [this] { ++shown; });
    }
};

class TweenerTest : public testing_support::WorldTest {
protected:
    Tweener& tweener = world.service<Tweener>();
    // The members below are initialised in this order, and both components need the object to
    // exist first.
    GameObject& cover = world.createGameObject("BlackBg");
    Image& image = cover.addComponent<Image>();
    Panel& panel = cover.addComponent<Panel>();

    // Runs frames until game time reaches t (seconds since the start).
    void runUntil(double t) { world.runFor(t - world.time().time); }
};

}  // namespace

TEST_F(TweenerTest, FadeAfterADelayHoldsThenFallsHalfwayAndEndsAtTheTarget) {
    TweenOptions options;
    options.delay = 0.5f;
    tweener.fadeAlpha(image, 0.0f, 2.0f, options);
    runUntil(0.4);
    EXPECT_FLOAT_EQ(image.alpha(), 1.0f);
    // The delay takes the first 0.5 s, so at 1.5 s the fade has run 1 s of its 2 s and alpha is
    // half. The tolerance allows for frames that do not land exactly on the time.
    runUntil(1.5);
    EXPECT_NEAR(image.alpha(), 0.5f, 0.01f);
    runUntil(2.5);
    EXPECT_FLOAT_EQ(image.alpha(), 0.0f);
    runUntil(3.0);
    EXPECT_FLOAT_EQ(image.alpha(), 0.0f);
    EXPECT_EQ(tweener.runningCount(), 0u);
}

TEST_F(TweenerTest, TheStartValueIsReadWhenTheDelayEnds) {
    TweenOptions options;
    options.delay = 1.0f;
    // Alpha is still 1 at this call. Had the start been read here, the fade would run from 1 to 1
    // and the check at 1.5 s would find 1 and not 0.5.
    tweener.fadeAlpha(image, 1.0f, 1.0f, options);
    image.setAlpha(0.0f);  // changed during the delay: the fade starts from here
    runUntil(1.5);
    EXPECT_NEAR(image.alpha(), 0.5f, 0.01f);
}

TEST_F(TweenerTest, ScaleReachesItsScaleAndThenRunsItsCompletionOnce) {
    cover.transform().setLocalScale({0.2f, 0.2f, 0.2f});
    auto id = tweener.scaleTo(cover, Vector3::one(), 0.5f);
    tweener.onComplete(id, panel, "Show");
    runUntil(0.25);
    // Half of the way from 0.2 to 1.0 is 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_TRUE(Vector3::approximately(cover.transform().localScale(), {0.6f, 0.6f, 0.6f}, 0.02f));
    EXPECT_TRUE(tweener.isRunning(id));
    runUntil(0.6);
    EXPECT_EQ(cover.transform().localScale(), Vector3::one());
    EXPECT_EQ(panel.shown, 1);
    // Runs on well past the end, since a completion repeated on later frames would only show up
    // there.
    runUntil(1.0);
    EXPECT_EQ(panel.shown, 1);
    EXPECT_FALSE(tweener.isRunning(id));
}

TEST_F(TweenerTest, EasingShapesTheWayButNotTheEnd) {
    TweenOptions options;
    options.easing = Easing::QuadraticIn;
    // The scale starts from one, so a quarter of the way to 2 is 1 + 0.25 * (2 - 1) = 1.25.
    tweener.scaleTo(cover, {2.0f, 2.0f, 2.0f}, 1.0f, options);
    runUntil(0.5);
    // A quadratic start has covered a quarter of the way at half time.
    EXPECT_NEAR(cover.transform().localScale().x, 1.25f, 0.02f);
    runUntil(1.1);
    EXPECT_EQ(cover.transform().localScale(), Vector3(2.0f, 2.0f, 2.0f));
}

TEST_F(TweenerTest, ADelayCallsItsOperationOnGameTimeOrOnRealTimeWhenAsked) {
    tweener.delayedCall(0.5f, panel, "Show");
    auto realTime = tweener.delayedCall(0.5f, panel, "Show", true);
    world.time().timeScale = 0.0f;  // paused: only the real-time delay runs
    // The sixty steps have to add up to more than the 0.5 s of the real-time delay.
    for (int i = 0; i < 60; ++i) world.step();
    EXPECT_EQ(panel.shown, 1);
    EXPECT_FALSE(tweener.isRunning(realTime));
    world.time().timeScale = 1.0f;
    // No game time passed during the pause, so the first delay still has its whole 0.5 s to wait.
    world.runFor(0.6);
    EXPECT_EQ(panel.shown, 2);
}

TEST_F(TweenerTest, CancellingStopsTheTweensOfAnObjectWhereTheyAreWithoutCompletion) {
    auto fade = tweener.fadeAlpha(image, 0.0f, 1.0f);
    tweener.onComplete(fade, panel, "Show");
    tweener.scaleTo(cover, {3.0f, 3.0f, 3.0f}, 1.0f);
    auto& other = world.createGameObject("Other");
    tweener.scaleTo(other, {2.0f, 2.0f, 2.0f}, 1.0f);
    runUntil(0.5);
    EXPECT_TRUE(tweener.isTweening(cover));
    // One call takes both tweens, the fade on the object's image and the scale on its transform,
    // while the tween of the other object runs on.
    tweener.cancel(cover);
    EXPECT_FALSE(tweener.isTweening(cover));
    // Kept as it is instead of assumed to be 0.5, because the last frame need not fall exactly on
    // half time.
    const float alphaAtCancel = image.alpha();
    runUntil(2.0);
    EXPECT_FLOAT_EQ(image.alpha(), alphaAtCancel);
    EXPECT_EQ(panel.shown, 0);
    EXPECT_EQ(other.transform().localScale(), Vector3(2.0f, 2.0f, 2.0f));
}

TEST_F(TweenerTest, ATweenOnADestroyedTargetEndsQuietly) {
    auto fade = tweener.fadeAlpha(image, 0.0f, 1.0f);
    auto& holder = world.createGameObject("Holder");
    auto& caller = holder.addComponent<Panel>();
    tweener.onComplete(fade, caller, "Show");
    tweener.delayedCall(0.5f, caller, "Show");
    runUntil(0.2);
    // Both go at about 0.2 s, before anything is due: the fade loses its target, and the
    // completion and the delayed call lose their receiver.
    world.destroy(cover);
    world.destroy(holder);
    // Only messages logged from here on count against the tweener.
    Debug::clearCapture();
    runUntil(2.0);
    EXPECT_EQ(tweener.runningCount(), 0u);
    EXPECT_TRUE(Debug::captured().empty());
}

TEST_F(TweenerTest, ZeroDurationJumpsToTheTargetOnTheNextFrame) {
    tweener.fadeAlpha(image, 0.25f, 0.0f);
    world.step();
    EXPECT_FLOAT_EQ(image.alpha(), 0.25f);
}

TEST_F(TweenerTest, LongTweensKeepTheirPaceBeyondTheCurveLengthLimit) {
    image.setAlpha(0.0f);
    tweener.fadeAlpha(image, 1.0f, 100.0f);
    world.setFrameStep(0.5f);
    // The cap must stay above the 0.5 s frame step, so that it cannot shorten a frame.
    world.time().maximumDeltaTime = 1.0f;
    runUntil(50.0);
    EXPECT_NEAR(image.alpha(), 0.5f, 0.001f);
    runUntil(75.0);
    EXPECT_NEAR(image.alpha(), 0.75f, 0.001f);
}

TEST(Easing, EveryNameReadsBackAndEveryCurveRunsFromZeroToOne) {
    // Relies on the enumerators counting up from zero without gaps and on BackInOut being the
    // last; an easing added after it would not be covered here.
    for (int i = 0; i <= static_cast<int>(Easing::BackInOut); ++i) {
        const auto easing = static_cast<Easing>(i);
        const std::string name = easingName(easing);
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(easingFromName(name), easing);
        EXPECT_NEAR(ease(easing, 0.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(ease(easing, 1.0f), 1.0f, 1e-4f);
    }
    EXPECT_FALSE(easingFromName("wobbly").has_value());
    EXPECT_FLOAT_EQ(ease(Easing::Linear, 0.3f), 0.3f);
    EXPECT_GT(ease(Easing::BackOut, 0.7f), 1.0f);  // overshoots before it settles
}
