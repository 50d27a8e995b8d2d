/*
 * Tests the path of input from a ScriptedInput through InputSystem to the static Input queries
 * that game code calls. The script holds events tied to frame numbers; at each frame the system
 * takes a sample, and comparing it with the one before gives the down and up edges. A probe
 * component records what it sees in each frame, and the tests compare that with the script. The
 * last tests need no world: they parse an input script from JSON and check the names of the keys.
 */
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/core/debug.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// What a player script sees each frame, read in update and in the physics step.
class Probe : public Component {
public:
    struct Seen {
        bool jump, jumpDown, jumpUp, crouch, crouchDown, crouchUp, fixedCrouch;
        float horizontal;
    };
    // Keyed by frameCount, which is 1 in the first frame, so the keys match the frame numbers
    // given to the script.
    std::map<int, Seen> frames;
    // Kept until the update of the same frame copies it into Seen. That pairing holds only because
    // the fixture's frame step gives each frame its physics step before update.
    void fixedUpdate() override { fixedCrouch = Input::getKey(KeyCode::LeftControl); }
    void update() override {
        frames[time().frameCount] = {Input::getButton("Jump"),
                                     Input::getButtonDown("Jump"),
                                     Input::getButtonUp("Jump"),
                                     Input::getKey(KeyCode::LeftControl),
                                     Input::getKeyDown(KeyCode::LeftControl),
                                     Input::getKeyUp(KeyCode::LeftControl),
                                     fixedCrouch,
                                     Input::getAxis("Horizontal")};
    }
    bool fixedCrouch = false;
};

class InputTest : public testing_support::WorldTest {
protected:
    // The members below are initialized before this body runs, so script already exists when it is
    // handed over. The test keeps its share of it and can add events later.
    InputTest() {
        world.service<InputSystem>().setProvider(script);
        world.setFrameStep(0.02f);  // one physics step before every update
    }
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
    Probe& probe = world.createGameObject("Player").addComponent<Probe>();
};

}  // namespace

TEST_F(InputTest, ButtonsAndKeysGoDownAndUpOnTheFramesTheScriptSays) {
    // A press holds from its frame up to, but not including, the release frame: Jump is held in 3
    // and 4, goes down in 3 and comes up in 5.
    script->press("Jump", 3);
    script->release("Jump", 5);
    script->pressKey(KeyCode::LeftControl, 2);
    script->releaseKey(KeyCode::LeftControl, 4);
    world.runFrames(6);
    const auto& f = probe.frames;
    // frame:            1      2      3      4      5      6
    const bool jump[] = {false, false, true, true, false, false};
    const bool down[] = {false, false, true, false, false, false};
    const bool up[] = {false, false, false, false, true, false};
    const bool crouch[] = {false, true, true, false, false, false};
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        const auto& seen = f.at(frame);
        const auto i = static_cast<std::size_t>(frame - 1);
        EXPECT_EQ(seen.jump, jump[i]);
        EXPECT_EQ(seen.jumpDown, down[i]);
        EXPECT_EQ(seen.jumpUp, up[i]);
        EXPECT_EQ(seen.crouch, crouch[i]);
        EXPECT_EQ(seen.fixedCrouch, crouch[i]);  // the physics step of the frame sees it too
        EXPECT_EQ(seen.crouchDown, frame == 2);
        EXPECT_EQ(seen.crouchUp, frame == 4);
    }
}

TEST_F(InputTest, AxesHoldTheirValueFromTheirFrameOnAndATapLastsOneFrame) {
    script->setAxis("Horizontal", 1.0f, 2);
    script->setAxis("Horizontal", -0.5f, 4);
    // A tap at 3 is a press in 3 and a release in 4, so the up edge falls one frame after the down
    // edge.
    script->tap("Jump", 3);
    world.runFrames(5);
    EXPECT_FLOAT_EQ(probe.frames.at(1).horizontal, 0.0f);
    EXPECT_FLOAT_EQ(probe.frames.at(2).horizontal, 1.0f);
    EXPECT_FLOAT_EQ(probe.frames.at(3).horizontal, 1.0f);
    EXPECT_FLOAT_EQ(probe.frames.at(4).horizontal, -0.5f);
    EXPECT_TRUE(probe.frames.at(3).jumpDown);
    EXPECT_TRUE(probe.frames.at(4).jumpUp);
    // Without a frame a change comes with the next frame.
    script->press("Jump");
    world.step();
    EXPECT_TRUE(probe.frames.at(6).jumpDown);
    // Events leave the queue once their frame has come, so nothing is pending after frame 6.
    EXPECT_EQ(script->pendingCount(), 0u);
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    script->setMousePosition({640, 360, 0}, 1);
    script->pressMouse(0, 2);
    world.runFrames(2);
    EXPECT_EQ(Input::mousePosition(), Vector3(640, 360, 0));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButton(1));
    // A button number that the script never pressed reads as released.
    EXPECT_FALSE(Input::getMouseButton(7));
    EXPECT_TRUE(Input::anyKey());
    world.step();
    // The button is still held, but its down edge lasts one frame only.
    EXPECT_FALSE(Input::getMouseButtonDown(0));
}

TEST_F(InputTest, ANameNotSetUpReadsAsNothingWithOneError) {
    script->setAxis("Sideways", 1.0f, 1);
    world.step();
    // The script does supply 1.0 for this axis, but a name that is not set up reads as 0 all the
    // same. The second read must not log again, hence a count of 1.
    EXPECT_FLOAT_EQ(Input::getAxis("Sideways"), 0.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Sideways"), 0.0f);
    EXPECT_FALSE(Input::getButtonDown("Leap"));
    EXPECT_EQ(Debug::count("Input axis \"Sideways\" is not set up"), 1u);
    EXPECT_EQ(Debug::count("Input button \"Leap\" is not set up"), 1u);
}

TEST_F(InputTest, WithoutAProviderEverythingIsReleased) {
    script->press("Jump", 1);
    world.step();
    EXPECT_TRUE(Input::getButton("Jump"));
    world.service<InputSystem>().setProvider(nullptr);
    // With no provider the new sample is empty. Compared with the previous frame, where Jump was
    // held, that counts as a release, so the up edge still appears.
    world.step();
    EXPECT_FALSE(Input::getButton("Jump"));
    EXPECT_TRUE(Input::getButtonUp("Jump"));
}

TEST(ScriptedInputFile, EventsAreReadAndBadOnesReportedWithTheirIndex) {
    platform::resetClassWideState();
    auto script = ScriptedInput::parse(R"({"events": [
        {"frame": 2, "button": "Jump"},
        {"frame": 3, "button": "Jump", "down": false},
        {"frame": 1, "axis": "Vertical", "value": 0.75},
        {"frame": 1, "key": "LeftControl"},
        {"frame": 1, "key": "Hyper"},
        {"button": "Jump"},
        {"frame": 4, "axis": "Vertical", "value": "up"},
        {"frame": 4, "mouseButton": 0},
        {"frame": 4, "mousePosition": [1, 2, 3]}
    ]})",
                                       "input/run.json");
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(Debug::contains("input/run.json: event 4 names no known key: \"Hyper\""));
    EXPECT_TRUE(
        Debug::contains("input/run.json: event 5 needs a \"frame\" (a whole number, 0 or more): "
                        "{\"button\":\"Jump\"}"));
    // Events are numbered from 0. Three are bad: 4 has an unknown key, 5 has no frame and 6 has
    // text for an axis value. A bad event is dropped by itself and the rest of the script stays
    // usable.
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Error).size(), 3u);
    auto s1 = script->sample(1);
    EXPECT_FLOAT_EQ(s1.axes.at("Vertical"), 0.75f);
    EXPECT_TRUE(s1.keys.test(static_cast<std::size_t>(KeyCode::LeftControl)));
    // Events need not be in frame order in the file: Jump is listed first but starts at frame 2,
    // so it is absent here.
    EXPECT_TRUE(s1.buttons.empty());
    EXPECT_EQ(script->sample(2).buttons.count("Jump"), 1u);
    // A button event without "down" is a press; the one with "down": false releases Jump again in
    // frame 3.
    EXPECT_EQ(script->sample(3).buttons.count("Jump"), 0u);
    auto s4 = script->sample(4);
    EXPECT_TRUE(s4.mouseButtons.test(0));
    EXPECT_EQ(s4.mousePosition, Vector3(1, 2, 3));

    // Unlike a single bad event, text that is not JSON or has the wrong top level gives no script
    // at all.
    EXPECT_EQ(ScriptedInput::parse("{\"events\": [", "input/broken.json"), nullptr);
    EXPECT_EQ(ScriptedInput::parse("[]", "input/list.json"), nullptr);
    EXPECT_TRUE(Debug::contains(
        "input/list.json: an input script must be an object with a list \"events\""));
}

TEST(KeyCodeNames, EveryKeyHasANameThatReadsBack) {
    // Count marks the end of the codes, which run without gaps from 0. If two keys shared a name,
    // one of them would read back as the other and fail.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::string name = keyCodeName(key);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(keyCodeFromName(name), key) << name;
    }
    // Names have to match exactly: "LeftControl" is known, while the spaced lower-case form is
    // not.
    EXPECT_FALSE(keyCodeFromName("left control").has_value());
}
