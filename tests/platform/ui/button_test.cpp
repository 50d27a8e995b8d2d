/*
 * Checks what a press on a button does: it runs the bound operations by name on their target
 * objects, reports the bindings that cannot run, and plays the press sound. Bindings come either
 * from scene text, parsed and loaded through the fixture, or from bind() in code. A small script
 * component registers the operations and keeps the counters that the tests read. The later tests
 * cover operations that destroy the button's own object or replace the whole scene during the
 * press.
 */
#include "platform/ui/button.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/class_wide.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/ui/button_sound.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// Offers the operations the buttons call. They are registered by name in the constructor, so a
// binding can find them as soon as the component exists.
class LevelScript : public Component {
public:
    int pauses = 0;
    int level = 0;
    LevelScript() {
        registerOperation("PauseButton", [this] { ++pauses; });
        // The binding's argument arrives as JSON, and get<int>() throws if it is not a number.
        registerOperation("LevelNumber", [this](const nlohmann::json& n) { level = n.get<int>(); });
        registerOperation("HideSelf", [this] { world().destroyImmediate(gameObject()); });
        registerOperation("OpenScene", [this](const nlohmann::json& file) {
            // The Ref tells whether this component is still alive after loadScene returns. Testing
            // it does not touch a member of an object that may already be gone.
            Ref<LevelScript> self(this);
            world().sceneManager().loadScene(file.get<std::string>());
            endedOnItsScene = static_cast<bool>(self);
        });
    }
    // Static, so it can be read after the component has been destroyed with its scene. It keeps
    // its value between tests, so a test has to clear it first.
    static inline bool endedOnItsScene = false;
};

class ButtonTest : public testing_support::WorldTest {
protected:
    // Scene text names components by type, so the types, LevelScript among them, are registered
    // before a test loads a scene.
    ButtonTest() {
        registerComponentTypes();
        ComponentRegistry::add<LevelScript>("LevelScript");
    }

    // A failed ASSERT here returns from load() alone: the calling test goes on, without its scene.
    void load(const std::string& text) {
        std::vector<std::string> errors;
        auto scene = SceneDescription::parse(text, "scenes/Gameplay.json", errors);
        ASSERT_TRUE(scene && errors.empty());
        world.sceneManager().load(*scene);
    }

    // Both helpers dereference what they find without a check, so the object and its component
    // must exist. A child is named by its path, as in "Canvas/Pause".
    Button& button(const std::string& name) { return *world.find(name)->getComponent<Button>(); }
    LevelScript& script() { return *world.find("Main Camera")->getComponent<LevelScript>(); }
};

// Pause can be pressed at once. Level4 starts as not interactable and passes 4 to its operation.
const char* kScene = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "LevelScript"}]},
    {"name": "Canvas", "children": [
        {"name": "Pause", "components": [{"type": "Button",
            "onClick": [{"target": "Main Camera", "operation": "PauseButton"}]}]},
        {"name": "Level4", "components": [{"type": "Button", "interactable": false,
            "onClick": [{"target": "Main Camera", "operation": "LevelNumber", "argument": 4}]}]}
    ]}
]})";

}  // namespace

TEST_F(ButtonTest, AClickRunsTheOperationBoundByNameInTheSceneFile) {
    load(kScene);
    EXPECT_TRUE(button("Canvas/Pause").click());
    EXPECT_EQ(script().pauses, 1);
    ASSERT_EQ(button("Canvas/Pause").onClick().size(), 1u);
    // The target's name has been resolved to the object itself, not merely kept as text.
    EXPECT_EQ(button("Canvas/Pause").onClick()[0].target.get(), world.find("Main Camera"));
}

TEST_F(ButtonTest, ANotInteractableDisabledOrHiddenButtonDoesNothing) {
    load(kScene);
    Button& level = button("Canvas/Level4");
    EXPECT_FALSE(level.click());
    EXPECT_EQ(script().level, 0);
    // The same button with the same binding now works, so the refusal came from the interactable
    // flag alone.
    level.setInteractable(true);
    EXPECT_TRUE(level.click());
    EXPECT_EQ(script().level, 4);  // with the argument of its binding

    Button& pause = button("Canvas/Pause");
    pause.setEnabled(false);
    EXPECT_FALSE(pause.click());
    pause.setEnabled(true);
    // The parent is hidden, not the button: a button under an inactive object refuses the press
    // although it is enabled itself.
    world.find("Canvas")->setActive(false);
    EXPECT_FALSE(pause.click());
    EXPECT_EQ(script().pauses, 0);
}

// Of the four bindings, the first two are reported as the scene loads and the third when the
// button is pressed. The fourth is sound and has to run despite the others.
TEST_F(ButtonTest, BadBindingsAreReportedAndTheRestStillWork) {
    load(R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "LevelScript"}]},
        {"name": "Home", "components": [{"type": "Button", "onClick": [
            {"target": "Nobody", "operation": "PauseButton"},
            {"operation": "PauseButton"},
            {"target": "Main Camera", "operation": "Missing"},
            {"target": "Main Camera", "operation": "PauseButton"}]}]}
    ]})");
    EXPECT_TRUE(Debug::contains(
        "scenes/Gameplay.json: Home: \"target\" names an object that does not exist: \"Nobody\""));
    EXPECT_TRUE(Debug::contains(
        "scenes/Gameplay.json: Home: \"onClick[1]\" needs a \"target\" and an \"operation\": "
        "{\"operation\":\"PauseButton\"}"));
    // The press counts as taken even though some of its bindings fail.
    EXPECT_TRUE(button("Home").click());
    // The unknown target was reported at loading, yet its binding stays in the list and is
    // reported again at the press.
    EXPECT_TRUE(Debug::contains("Button \"Home\": the target of \"PauseButton\" no longer exists"));
    EXPECT_TRUE(Debug::contains(
        "Button \"Home\": no component of \"Main Camera\" has an operation \"Missing\""));
    EXPECT_EQ(script().pauses, 1);
}

TEST_F(ButtonTest, BindingsMadeInCodeRunInOrderAndSurviveTheirButtonBeingRemoved) {
    auto& target = world.createGameObject("Main Camera");
    auto& levelScript = target.addComponent<LevelScript>();
    auto& panel = world.createGameObject("Panel");
    auto& b = panel.addComponent<Button>();
    b.bind(target, "PauseButton");
    // The 7 is handed on as JSON and read back as an int by the operation.
    b.bind(target, "LevelNumber", 7);
    EXPECT_TRUE(b.click());
    EXPECT_EQ(levelScript.pauses, 1);
    EXPECT_EQ(levelScript.level, 7);

    // An operation that removes the button's own object ends the list there.
    auto& closer = world.createGameObject("Closer");
    auto& self = closer.addComponent<LevelScript>();
    auto& closeButton = closer.addComponent<Button>();
    closeButton.bind(closer, "HideSelf");
    closeButton.bind(target, "PauseButton");
    // After the click the plain reference self would dangle, while the Ref can still be asked
    // whether its component exists.
    Ref<LevelScript> selfRef(self);
    closeButton.click();
    EXPECT_FALSE(selfRef);
    // Still 1 from the first button: the second binding of the closing button did not run,
    // although its target is alive.
    EXPECT_EQ(levelScript.pauses, 1);
}

// Pressed outside a frame (as a window delivers clicks), an operation that opens a scene
// still runs to its end on its own scene; the new scene follows as the press ends, and the
// press is heard from the sound's owner on that scene.
TEST_F(ButtonTest, AnOperationThatOpensASceneEndsOnItsOwnAndThePressIsHeardAfter) {
    testing_support::TempDir dir;
    dir.write("Next.json", R"({"objects": [{"name": "Next Camera"}]})");
    auto& target = world.createGameObject("Main Camera");
    target.addComponent<LevelScript>();
    auto& b = world.createGameObject("Open").addComponent<Button>();
    b.bind(target, "OpenScene", (dir.path() / "Next.json").string());
    std::vector<std::string> heard;
    // The sound is tied to a component of the scene that is about to be replaced, so it should
    // fall silent with that component.
    world.service<ButtonSound>().set(*target.getComponent<LevelScript>(), [&] {
        heard.push_back("old scene");
    });
    // Cleared so that a true value afterwards can come only from this press.
    LevelScript::endedOnItsScene = false;
    EXPECT_TRUE(b.click());
    // The operation's own component was still alive after loadScene returned, so the change of
    // scene had been put off.
    EXPECT_TRUE(LevelScript::endedOnItsScene);
    // By the time click() returns the new scene is in place, without a frame having been run.
    EXPECT_EQ(world.find("Main Camera"), nullptr);
    EXPECT_NE(world.find("Next Camera"), nullptr);
    // The owner of the sound went with its scene: nothing is played for it.
    EXPECT_TRUE(heard.empty());

    auto& owner = world.createGameObject("Sound").addComponent<LevelScript>();
    world.service<ButtonSound>().set(owner, [&] { heard.push_back("new scene"); });
    // This button has no bindings, yet its press is taken and heard.
    auto& again = world.createGameObject("Again").addComponent<Button>();
    EXPECT_TRUE(again.click());
    EXPECT_EQ(heard, (std::vector<std::string>{"new scene"}));
    again.setInteractable(false);
    EXPECT_FALSE(again.click());
    EXPECT_EQ(heard.size(), 1u) << "a press that is not taken makes no sound";
}
