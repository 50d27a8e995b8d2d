/*
 * Draws a small scene in a hidden window, feeds it SDL events and checks both the pixels that come
 * back and the effect on the world. SetUp builds camera, ground, cube and a switched-off panel,
 * then opens the front end on that world. A test changes the world or queues events first and
 * calls shoot() afterwards, because queued input takes effect only when a frame runs. Counter sits
 * on the camera's object and keeps what reached the game side: button presses and the sampled
 * keys.
 */
#include "platform/window/front_end.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/window/ui_renderer.hpp"
#include "support/window_events.hpp"
#include "support/window_scene.hpp"
#include "support/world_test.hpp"

using namespace platform;
using window_test::click;
using window_test::near;
using window_test::pushKey;
using window_test::pushMouse;
using window_test::reddish;

// Its own namespace, tests too: the window tests are compiled as one.
namespace front_end_test {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The panel: 160 by 120 pixels, 10 pixels from the top-left corner.
constexpr int kPanelLeft = 10;
constexpr int kPanelTop = 10;
constexpr int kPanelWidth = 160;
constexpr int kPanelHeight = 120;
const Color kPanelColor{0.1f, 0.2f, 0.9f, 1.0f};

// Two routes end here. A press arrives through the operation "Pressed", which SetUp binds to the
// button, while the axis, jump and control values are read from Input on update and overwritten
// each time. presses only grows, so a test that clicks repeatedly compares it with an earlier
// value or a running total.
class Counter : public Component {
  public:
    int presses = 0;
    float horizontal = 0.0f;
    bool jump = false;
    bool control = false;
    Counter() {
        registerOperation("Pressed", [this] { ++presses; });
    }
    void update() override {
        horizontal = Input::getAxis("Horizontal");
        jump = Input::getButton("Jump");
        control = Input::getKey(KeyCode::LeftControl);
    }
};


// Minimum and maximum anchor are the same point, so the rectangle does not stretch with its parent
// and the size delta is its whole size in pixels. The position is then the distance from that
// anchor to the pivot.
RectTransform& layout(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 position,
                      Vector2 size) {
    auto& rect = object.addComponent<RectTransform>();
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    rect.setPivot(pivot);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return rect;
}

// Ground, a red cube straight ahead of "Main Camera", and a hidden panel in the top-left
// corner with a title and a button.
class FrontEndTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        // A skip returns from SetUp at once, leaving the pointers below null and frontEnd empty,
        // and the test body is not run.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        Camera& camera =
            window_test::addMainCamera(world, {0.0f, 3.0f, -6.0f}, {0.0f, 0.5f, 0.0f});
        counter = &camera.gameObject().addComponent<Counter>();

        auto& ground = world.createGameObject("Ground");
        ground.transform().setPosition({0.0f, -0.1f, 0.0f});
        auto& source = ground.addComponent<NavMeshSource>();
        source.setSize({20.0f, 0.2f, 20.0f});

        window_test::addRedCube(world, {0.0f, 0.5f, 0.0f});

        auto& canvas = world.createGameObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        panel = &world.createGameObject("Panel");
        panel->transform().setParent(&canvas.transform());
        // Anchor and pivot are both the top-left corner and y grows upwards, hence the minus sign:
        // 10 pixels down is -10.
        layout(*panel, {0.0f, 1.0f}, {0.0f, 1.0f}, {kPanelLeft, -kPanelTop},
               {kPanelWidth, kPanelHeight});
        panel->addComponent<Image>().setColor(kPanelColor);
        auto& title = world.createGameObject("Title");
        title.transform().setParent(&panel->transform());
        // Centred under the panel's top edge: 4 pixels down and 150 wide, it covers x 15 to 165
        // and y 14 to 44 of the window, the box that the lettering count below walks through.
        layout(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -4.0f}, {150.0f, 30.0f});
        auto& text = title.addComponent<Text>();
        text.setText("Hello");
        text.setFontSize(20);
        auto& play = world.createGameObject("Play");
        play.transform().setParent(&panel->transform());
        // 100 by 40, its centre 30 pixels above the panel's bottom edge.
        layout(play, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {100.0f, 40.0f});
        play.addComponent<Image>().setColor(Color::white());
        button = &play.addComponent<Button>();
        // The binding is by object and operation name, so the name must match the one Counter
        // registers.
        button->bind(camera.gameObject(), "Pressed");
        // Tests start with the panel hidden; one that needs the button has to switch the panel on
        // first.
        panel->setActive(false);

        frontEnd = std::make_unique<FrontEnd>(world, window_test::hiddenOneFrameWindow(kWidth, kHeight));
        ASSERT_TRUE(frontEnd->isOpen()) << testing::PrintToString(Debug::capturedTexts(LogLevel::Error));
    }

    // The window goes while the world it refers to still exists. After a skip the pointer is empty
    // and reset does nothing.
    void TearDown() override { frontEnd.reset(); }

    // Runs exactly one frame, which also takes in the events queued before it, and then reads the
    // picture back. A failed frame is reported without ending the test.
    Screenshot shoot() {
        EXPECT_TRUE(frontEnd->frame());
        return frontEnd->capture();
    }

    // Window coordinates of the button's centre (from the top-left).
    static constexpr int kPlayX = kPanelLeft + kPanelWidth / 2;
    // With the numbers above the centre is x = 10 + 160 / 2 = 90 and y = 10 + 120 - 30 = 100. The
    // 30 repeats the button's offset in SetUp, so the two must change together.
    static constexpr int kPlayY = kPanelTop + kPanelHeight - 30;


    // These three point into objects owned by the world and are not to be deleted here.
    Counter* counter = nullptr;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    std::unique_ptr<FrontEnd> frontEnd;
};

TEST_F(FrontEndTest, TheSceneIsDrawnFromTheMainCamera) {
    const Screenshot shot = shoot();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);

    // Distinct colours packed as 8 bits per channel; a picture of one flat colour would leave a
    // single entry.
    std::set<std::uint32_t> colours;
    // Every fourth pixel in both directions, 80 by 60 samples, is plenty for counting colours.
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4) {
            const Color c = shot.pixel(x, y);
            colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                           static_cast<std::uint32_t>(c.g * 255) << 8 |
                           static_cast<std::uint32_t>(c.b * 255));
        }
    EXPECT_GE(colours.size(), 3u) << "the picture is blank";

    // The camera looks at the cube's centre: the middle of the picture is the cube.
    for (int dx : {-8, 0, 8})
        for (int dy : {-8, 0, 8})
            EXPECT_TRUE(reddish(shot.pixel(kWidth / 2 + dx, kHeight / 2 + dy))) << dx << "," << dy;
    // Below it, the walkable ground; the sky above the horizon is the camera's background.
    const Color ground = shot.pixel(kWidth / 2, kHeight - 5);
    // Only the order of the channels is compared, so a brighter or darker light on the ground does
    // not matter.
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    const Color sky = shot.pixel(kWidth / 2, 2);
    EXPECT_TRUE(near(sky, Color{0.19f, 0.30f, 0.47f, 1.0f}))
        << sky.r << " " << sky.g << " " << sky.b;
}

TEST_F(FrontEndTest, ThePanelsRegionChangesWhenItIsShown) {
    // The point (22, 70) is bare panel: the title ends at y 44, and the button covers x 40 to 140
    // and y 80 to 120.
    const int x = kPanelLeft + 12;
    const int y = kPanelTop + kPanelHeight / 2;
    const Color hidden = shoot().pixel(x, y);
    EXPECT_FALSE(near(hidden, kPanelColor));

    panel->setActive(true);
    const Screenshot shown = shoot();
    EXPECT_TRUE(near(shown.pixel(x, y), kPanelColor));
    EXPECT_TRUE(near(shown.pixel(kPlayX, kPlayY), Color::white()));
    // The title is drawn: some of its box is neither the panel nor background.
    int lettering = 0;
    for (int ty = kPanelTop + 4; ty < kPanelTop + 34; ++ty)
        for (int tx = kPanelLeft + 5; tx < kPanelLeft + kPanelWidth - 5; ++tx)
            if (!near(shown.pixel(tx, ty), kPanelColor)) ++lettering;
    EXPECT_GT(lettering, 10);

    // Hiding must bring back the very colour seen before, not merely something other than the
    // panel's.
    panel->setActive(false);
    EXPECT_TRUE(near(shoot().pixel(x, y), hidden));
}

TEST_F(FrontEndTest, APanelShrunkByItsScaleIsDrawnSmallWithItsLettering) {
    const Screenshot hidden = shoot();
    panel->setActive(true);
    // The panel shrinks towards its pivot, the top-left corner, from 160 by 120 to 1.6 by 1.2
    // pixels.
    panel->transform().setLocalScale({0.01f, 0.01f, 1.0f});
    const Screenshot small = shoot();
    // Nothing of the panel, its title or its button shows beyond its shrunken corner.
    int differing = 0;
    for (int y = kPanelTop; y < kPanelTop + kPanelHeight; ++y)
        for (int x = kPanelLeft; x < kPanelLeft + kPanelWidth; ++x)
            if (!near(small.pixel(x, y), hidden.pixel(x, y))) ++differing;
    // 1.6 by 1.2 pixels starting on a pixel corner touch at most two columns and two rows, so four
    // pixels.
    EXPECT_LE(differing, 4);
    // A click where the button was reaches nothing.
    click(kPlayX, kPlayY);
    shoot();
    EXPECT_EQ(counter->presses, 0);

    panel->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(near(shoot().pixel(kPlayX, kPlayY), Color::white()));
}

TEST_F(FrontEndTest, AButtonWhoseImageIsTurnedOffIsNotSeen) {
    panel->setActive(true);
    EXPECT_TRUE(near(shoot().pixel(kPlayX, kPlayY), Color::white()));
    // Only the image is switched off; the panel behind stays on, so its colour shows where the
    // white face was.
    button->gameObject().getComponent<Image>()->setEnabled(false);
    EXPECT_TRUE(near(shoot().pixel(kPlayX, kPlayY), kPanelColor));
}

TEST_F(FrontEndTest, OnlyAButtonThatIsDrawnTakesPresses) {
    panel->setActive(true);
    Image& image = *button->gameObject().getComponent<Image>();
    const Vector2 screen{static_cast<float>(kWidth), static_cast<float>(kHeight)};
    // buttonAt counts y from the bottom while clicks count from the top: 240 - 1 - 100 = 139.
    const Vector2 centre{static_cast<float>(kPlayX), static_cast<float>(kHeight - 1 - kPlayY)};
    struct Case {
        const char* what;
        bool imageOn, imageTarget, buttonOn, withImage;
        bool pressed;
    };
    // The order matters: the cases without an image come last, since the image is destroyed for
    // them and not made again. Their two image columns are not applied.
    const Case cases[] = {
        {"drawn", true, true, true, true, true},
        {"its image off", false, true, true, true, false},
        {"its image no raycast target", true, false, true, true, false},
        {"a plain face without an image", true, true, true, false, true},
        {"a plain face switched off", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Once the image is destroyed the reference above is dead, so this branch asks the object
        // afresh. The second such case finds none left and skips the destroying.
        if (!c.withImage) {
            if (auto* i = button->gameObject().getComponent<Image>()) world.destroy(*i);
            shoot();  // destroyed at the end of the frame
        } else {
            image.setEnabled(c.imageOn);
            image.setRaycastTarget(c.imageTarget);
        }
        button->setEnabled(c.buttonOn);
        // The lookup is asked directly and then a real click is sent, so both must agree on which
        // button is hit.
        EXPECT_EQ(UiRenderer::buttonAt(world, screen, centre), c.pressed ? button : nullptr);
        const int before = counter->presses;
        click(kPlayX, kPlayY);
        shoot();
        EXPECT_EQ(counter->presses, before + (c.pressed ? 1 : 0));
    }
}

TEST_F(FrontEndTest, ACoverThatIsNoRaycastTargetLetsClicksThrough) {
    panel->setActive(true);
    auto& cover = world.createGameObject("Cover");
    cover.transform().setParent(&world.find("Canvas")->transform());
    auto& rect = cover.addComponent<RectTransform>();
    // Anchors in opposite corners with a zero size delta stretch the cover over the whole canvas,
    // and so over the button.
    rect.setAnchorMin({0.0f, 0.0f});
    rect.setAnchorMax({1.0f, 1.0f});
    rect.setSizeDelta({0.0f, 0.0f});
    auto& image = cover.addComponent<Image>();
    image.setColor({0.0f, 0.0f, 0.0f, 0.0f});  // faded out
    // Alpha zero makes the cover invisible, yet it still takes the press; what counts is the
    // raycast target flag, cleared further down.
    click(kPlayX, kPlayY);
    shoot();
    EXPECT_EQ(counter->presses, 0) << "a cover over the button takes the press";

    image.setRaycastTarget(false);
    click(kPlayX, kPlayY);
    shoot();
    EXPECT_EQ(counter->presses, 1);
}

TEST_F(FrontEndTest, AClickOnTheButtonRunsItsBoundOperation) {
    click(kPlayX, kPlayY);
    shoot();
    EXPECT_EQ(counter->presses, 0) << "a hidden panel's button cannot be pressed";

    panel->setActive(true);
    click(kPlayX, kPlayY);
    shoot();
    EXPECT_EQ(counter->presses, 1);

    // (15, 70) is left of the button's x 40 to 140 and above its y 80 to 120.
    click(kPanelLeft + 5, kPanelTop + 60);  // on the panel, off the button
    click(kWidth - 5, kHeight - 5);         // on the scene
    shoot();
    EXPECT_EQ(counter->presses, 1);

    // Pressed on the button but let go elsewhere: not a click.
    pushMouse(SDL_MOUSEBUTTONDOWN, kPlayX, kPlayY);
    pushMouse(SDL_MOUSEBUTTONUP, kWidth - 5, kHeight - 5);
    shoot();
    EXPECT_EQ(counter->presses, 1);

    // Taken while the button can still be pressed, as the brightness to compare the dimmed face
    // with.
    const Color enabledFace = shoot().pixel(kPlayX, kPlayY);
    button->setInteractable(false);
    click(kPlayX, kPlayY);
    const Screenshot dimmed = shoot();
    EXPECT_EQ(counter->presses, 1);
    EXPECT_LT(dimmed.pixel(kPlayX, kPlayY).r, enabledFace.r)
        << "a button that cannot be pressed is dimmed";
}

TEST_F(FrontEndTest, TheKeyboardFeedsTheEnginesInput) {
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    pushKey(SDL_KEYDOWN, SDLK_LCTRL);
    shoot();
    EXPECT_EQ(counter->horizontal, 1.0f);
    EXPECT_TRUE(counter->jump);
    EXPECT_TRUE(counter->control);

    // Right goes up and A goes down within one frame, so the axis swings from 1 to -1 at once.
    // Left control gets no release and must still count as held a frame later.
    pushKey(SDL_KEYUP, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushKey(SDL_KEYUP, SDLK_SPACE);
    shoot();
    EXPECT_EQ(counter->horizontal, -1.0f);
    EXPECT_FALSE(counter->jump);
    EXPECT_TRUE(counter->control);
}

TEST_F(FrontEndTest, AGameControllerFeedsTheSameInputAsTheKeys) {
    // SDL copies the event into its queue, so the same struct can be changed and pushed again. It
    // returns 1 when the event was added; 0 means a filter dropped it.
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = -32767;
    push(axis);
    // Hides the fixture's button of the same name for the rest of this test.
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    button.cbutton.state = SDL_PRESSED;
    push(button);
    button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    push(button);
    shoot();
    EXPECT_EQ(counter->horizontal, -1.0f);
    EXPECT_TRUE(counter->jump);
    EXPECT_TRUE(counter->control);

    // Centring the stick needs an event of its own: without it the last position would go on
    // counting.
    axis.caxis.value = 0;
    push(axis);
    button.type = SDL_CONTROLLERBUTTONUP;
    button.cbutton.state = SDL_RELEASED;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(button);
    shoot();
    EXPECT_EQ(counter->horizontal, 0.0f);
    EXPECT_FALSE(counter->jump);
}

TEST_F(FrontEndTest, ARunOfSomeFramesSavesTheLastAsPng) {
    // FrontEnd::run is given the world itself, so the fixture's window is closed first.
    frontEnd.reset();
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "shot.png").string();
    FrontEndOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    options.frames = 5;
    options.screenshot = path;
    const int framesBefore = world.time().frameCount;
    EXPECT_EQ(FrontEnd::run(world, options), 0);
    EXPECT_EQ(world.time().frameCount - framesBefore, 5);

    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds; channels receives the file's own
    // number. The buffer belongs to the caller.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    // Copies w * h * 4 bytes, 320 * 240 * 4 = 307200, before the decoder's buffer is freed.
    Screenshot loaded{w, h, std::vector<std::uint8_t>(pixels, pixels + w * h * 4)};
    stbi_image_free(pixels);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(reddish(loaded.pixel(kWidth / 2, kHeight / 2)));

    // The folder "missing" is not created, so the picture cannot be written: run must return 1 and
    // log the path.
    options.screenshot = (dir.path() / "missing" / "shot.png").string();
    EXPECT_EQ(FrontEnd::run(world, options), 1);
    EXPECT_TRUE(
        Debug::contains("Screenshot " + options.screenshot + ": the file could not be written"));
}

}  // namespace front_end_test
