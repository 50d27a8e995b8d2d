/*
 * Checks how held keys, mouse buttons and a controller's stick become the input state the engine
 * reads, without opening a window. Tests set keys or the stick on a WindowInput and then call
 * sample, whose result holds the axes, named buttons and key bits. The static lookups from SDL
 * codes to engine keys are checked separately, including codes that have no engine key.
 */
#include "platform/window/window_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/class_wide.hpp"

using namespace platform;

namespace {

// The class-wide state is reset before and after each test, so nothing leaks in from an earlier
// test or out to a later one.
class WindowInputTest : public ::testing::Test {
  protected:
    WindowInputTest() { resetClassWideState(); }
    ~WindowInputTest() override { resetClassWideState(); }

    WindowInput input;
};

// Keys held together and the axes they must give; right and up are positive.
struct AxisCase {
    std::vector<KeyCode> held;
    float horizontal;
    float vertical;
};

}  // namespace

TEST_F(WindowInputTest, ArrowsAndWasdGiveTheAxes) {
    const std::vector<AxisCase> cases{
        {{}, 0.0f, 0.0f},
        {{KeyCode::RightArrow}, 1.0f, 0.0f},
        {{KeyCode::D}, 1.0f, 0.0f},
        {{KeyCode::LeftArrow}, -1.0f, 0.0f},
        {{KeyCode::A}, -1.0f, 0.0f},
        {{KeyCode::UpArrow}, 0.0f, 1.0f},
        {{KeyCode::W}, 0.0f, 1.0f},
        {{KeyCode::DownArrow}, 0.0f, -1.0f},
        {{KeyCode::S}, 0.0f, -1.0f},
        {{KeyCode::RightArrow, KeyCode::D}, 1.0f, 0.0f},  // two keys of one side: still 1
        {{KeyCode::LeftArrow, KeyCode::D}, 0.0f, 0.0f},   // opposite sides cancel
        {{KeyCode::W, KeyCode::A}, -1.0f, 1.0f},
    };
    for (const AxisCase& c : cases) {
        // A new object for each row, since held keys stay down until released and would carry over
        // into the next row.
        WindowInput fresh;
        for (KeyCode key : c.held) fresh.setKey(key, true);
        const InputState state = fresh.sample(1);
        EXPECT_EQ(state.axes.at("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(state.axes.at("Vertical"), c.vertical) << c.held.size();
    }
}

TEST_F(WindowInputTest, SpaceIsJumpAndLeftControlIsItself) {
    input.setKey(KeyCode::Space, true);
    input.setKey(KeyCode::LeftControl, true);
    InputState state = input.sample(1);
    EXPECT_TRUE(state.buttons.contains("Jump"));
    // Left control shows up only as a key here; it must not also raise the button "Fire1".
    EXPECT_FALSE(state.buttons.contains("Fire1"));
    // Key bits are indexed by the numeric value of the KeyCode.
    EXPECT_TRUE(state.keys.test(static_cast<std::size_t>(KeyCode::LeftControl)));
    EXPECT_TRUE(state.keys.test(static_cast<std::size_t>(KeyCode::Space)));

    input.setKey(KeyCode::Space, false);
    state = input.sample(2);
    EXPECT_FALSE(state.buttons.contains("Jump"));
    EXPECT_TRUE(state.keys.test(static_cast<std::size_t>(KeyCode::LeftControl)));
}

TEST_F(WindowInputTest, LosingTheKeyboardReleasesEverything) {
    input.setKey(KeyCode::W, true);
    input.setMouseButton(0, true);
    input.setMouseButton(7, true);  // not a button the engine knows: ignored
    input.releaseAll();
    const InputState state = input.sample(1);
    EXPECT_TRUE(state.keys.none());
    EXPECT_TRUE(state.mouseButtons.none());
    // W was down, so the axis would be 1 had the release missed it.
    EXPECT_EQ(state.axes.at("Vertical"), 0.0f);
}

TEST_F(WindowInputTest, SdlKeysMapToTheEngineKeys) {
    // Both ends of the letters, digits and function keys are tried, because a mapping by offset
    // goes wrong there first.
    const std::vector<std::pair<int, KeyCode>> cases{
        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_UP, KeyCode::UpArrow},    {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RALT, KeyCode::RightAlt}, {SDLK_ESCAPE, KeyCode::Escape},
    };
    for (const auto& [sdl, key] : cases) EXPECT_EQ(WindowInput::keyFromSdl(sdl), key) << sdl;
    // A key without an engine counterpart gives an empty optional rather than some default key.
    EXPECT_EQ(WindowInput::keyFromSdl(SDLK_CAPSLOCK), std::nullopt);
}

TEST_F(WindowInputTest, AControllersStickAddsToTheAxesAndItsButtonsAreTheKeys) {
    struct StickCase {
        float x, y;
        float horizontal, vertical;
    };
    // Small deflections are dropped: 0.2 gives 0, while 0.6 comes through unscaled as 0.6. The
    // vertical sign is flipped, as SDL counts downwards as positive: -1 becomes 1 and 0.5 becomes
    // -0.5.
    for (const StickCase c : {StickCase{0.0f, 0.0f, 0.0f, 0.0f}, StickCase{0.2f, -0.2f, 0.0f, 0.0f},
                              StickCase{0.6f, 0.0f, 0.6f, 0.0f}, StickCase{0.0f, -1.0f, 0.0f, 1.0f},
                              StickCase{-1.0f, 0.5f, -1.0f, -0.5f}}) {
        WindowInput fresh;
        fresh.setStick(c.x, c.y);
        const InputState state = fresh.sample(1);
        EXPECT_FLOAT_EQ(state.axes.at("Horizontal"), c.horizontal) << c.x;
        EXPECT_FLOAT_EQ(state.axes.at("Vertical"), c.vertical) << c.y;
    }
    // With a key held the same way, the axis stays within its range.
    input.setKey(KeyCode::RightArrow, true);
    // Key and stick would add up to 2; the axis must stop at 1.
    input.setStick(1.0f, 0.0f);
    EXPECT_EQ(input.sample(1).axes.at("Horizontal"), 1.0f);
    input.releaseAll();
    EXPECT_EQ(input.sample(2).axes.at("Horizontal"), 0.0f) << "the stick goes with the keys";

    // Controller buttons are turned into keys, so they follow the same rules as the keyboard: A
    // becomes Space and thereby "Jump", and the left of the pad becomes the left arrow and thereby
    // the horizontal axis.
    EXPECT_EQ(WindowInput::keyFromController(SDL_CONTROLLER_BUTTON_A), KeyCode::Space);
    EXPECT_EQ(WindowInput::keyFromController(SDL_CONTROLLER_BUTTON_X), KeyCode::K);
    EXPECT_EQ(WindowInput::keyFromController(SDL_CONTROLLER_BUTTON_B), KeyCode::LeftControl);
    EXPECT_EQ(WindowInput::keyFromController(SDL_CONTROLLER_BUTTON_START), KeyCode::Escape);
    EXPECT_EQ(WindowInput::keyFromController(SDL_CONTROLLER_BUTTON_DPAD_LEFT), KeyCode::LeftArrow);
    EXPECT_EQ(WindowInput::keyFromController(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);
}
