/*
 * Exercises scene loading from JSON files on disk to live objects in a World. The fixture writes a
 * small set of scenes and one template into a temporary folder, points Resources at it and
 * registers the component types those files name. Tests then load scenes at once, at the end of a
 * frame, after a hold or in the background, and look up objects by name to see which scene is
 * present. Bad input is judged by the captured error log together with the defaults left in the
 * component fields.
 */
#include <gtest/gtest.h>

#include "platform/core/component_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/input_limits.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// Reads one setting of each kind the tests need: text, float, int, vector, a single reference and
// a list of references. The initial values matter, because tests compare against them to show that
// a refused setting left its field alone.
class Greeter : public Component {
public:
    std::string greeting = "hello";
    float speed = 1.0f;
    int count = 3;
    Vector3 offset;
    Ref<GameObject> friendObject;
    std::vector<Ref<GameObject>> crowd;
    bool friendSeenInAwake = false;
    void deserialize(const nlohmann::json& s, SceneReader& r) override {
        r.read(s, "greeting", greeting);
        r.read(s, "speed", speed);
        r.read(s, "count", count);
        r.read(s, "offset", offset);
        r.reference(s, "friend", friendObject);
        r.references(s, "crowd", crowd);
    }
    // Awake is the earliest point the tests look at, so the flag tells whether the reference was
    // already resolved by then; checking the reference after the load could not show that.
    void awake() override { friendSeenInAwake = static_cast<bool>(friendObject); }
};

// Asks its settings for keys the scene format keeps for a component entry itself.
class FormatKeyReader : public Component {
public:
    std::string kind = "plain";
    bool on = true;
    Ref<GameObject> partner;
    std::string label;
    std::string innerType;
    void deserialize(const nlohmann::json& s, SceneReader& r) override {
        r.read(s, "type", kind);
        r.read(s, "enabled", on);
        r.reference(s, "type", partner);
        r.read(s, "label", label);
        // Inside a table of its own a component's keys are its own.
        if (auto it = s.find("inner"); it != s.end()) r.read(*it, "type", innerType);
    }
};

class SceneTest : public testing_support::WorldTest {
protected:
    SceneTest() {
        // Scene files name components by these strings, so both types must be registered before a
        // scene that uses them is loaded.
        ComponentRegistry::add<Greeter>("Greeter");
        ComponentRegistry::add<FormatKeyReader>("FormatKeyReader");
        Resources::setAssetsRoot(dir.path());
        // The order here sets the build index: First is 0 and Second is 1.
        dir.write("scenes/build.json", R"({"scenes": ["First", "Second"]})");
        // Keeper stands before Hidden and refers to a leaf inside it, so the reference points
        // forward in the file and at an object whose parent is inactive.
        dir.write("scenes/First.json", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "Greeter", "friend": "Hidden/Leaf"}]},
            {"name": "Hidden", "active": false, "children": [{"name": "Leaf", "tag": "Leafy"}]},
            {"name": "Town", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "children": [{"name": "Square", "position": [0, 0, 1]}]}
        ]})");
        dir.write("scenes/Second.json", R"({"objects": [{"name": "Market"}]})");
        dir.write("templates/Citizen.json", R"({"name": "Citizen", "layer": "Gajos",
            "components": [{"type": "Greeter", "greeting": "ola", "speed": 2.5}],
            "children": [{"name": "Head"}]})");
    }
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(SceneTest, LoadingByNameBuildsTheObjectsWithSettingsAndResolvedReferences) {
    ASSERT_TRUE(world.sceneManager().loadScene("First"));
    EXPECT_EQ(world.sceneManager().activeScene().name, "First");
    EXPECT_EQ(world.sceneManager().activeScene().buildIndex, 0);
    auto* keeper = world.find("Keeper");
    ASSERT_NE(keeper, nullptr);
    auto* g = keeper->getComponent<Greeter>();
    ASSERT_NE(g, nullptr);
    // References resolve before awake, also to inactive objects of the same scene.
    EXPECT_TRUE(g->friendSeenInAwake);
    EXPECT_EQ(g->friendObject->name(), "Leaf");
    // Hidden was built, as the reference to its child shows; only the lookup passes over it.
    EXPECT_EQ(world.find("Hidden"), nullptr);  // lookups see active objects only
    EXPECT_EQ(world.findWithTag("Leafy"), nullptr);
    auto* square = world.find("Town/Square");
    ASSERT_NE(square, nullptr);
    // Town's quarter turn about y carries Square's local (0, 0, 1) to (1, 0, 0), and adding Town's
    // position (1, 2, 3) gives (2, 2, 3). The tolerance allows for rounding in the rotation.
    EXPECT_TRUE(Vector3::approximately(square->transform().position(), {2, 2, 3}, 1e-4f));
}

TEST_F(SceneTest, LoadingAnotherSceneReplacesItsObjectsAndKeepsThoseMarkedToSurvive) {
    world.sceneManager().loadScene("First");
    auto& survivor = world.createGameObject("Survivor");
    world.dontDestroyOnLoad(survivor);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // plain pointer would dangle.
    Ref<GameObject> town(world.find("Town"));
    // Index 1 is Second in build.json.
    ASSERT_TRUE(world.sceneManager().loadScene(1));
    EXPECT_FALSE(town);
    EXPECT_EQ(world.find("Keeper"), nullptr);
    EXPECT_NE(world.find("Market"), nullptr);
    EXPECT_NE(world.find("Survivor"), nullptr);
    EXPECT_EQ(world.sceneManager().activeScene().name, "Second");
}

TEST_F(SceneTest, ALoadAskedDuringAFrameHappensWhenTheFrameEnds) {
    // Asks for a load from inside its own update, while the object that carries it belongs to the
    // scene about to be replaced.
    struct Loader : Component {
        bool stillHere = false;
        void update() override {
            world().sceneManager().loadScene("Second");
            stillHere = world().find("Keeper") != nullptr;
        }
    };
    world.sceneManager().loadScene("First");
    auto& loader = world.find("Keeper")->addComponent<Loader>();
    EXPECT_EQ(loader.stillHere, false);
    // The step runs the update and then swaps the scene. The loader goes with Keeper, so the
    // reference to it must not be used after this line.
    world.step();
    EXPECT_EQ(world.find("Keeper"), nullptr);
    EXPECT_NE(world.find("Market"), nullptr);
}

// Objects queued for removal that a load outside a frame takes first are gone for good: the
// queue never reaches the new scene's objects, even where they reuse the old ones' memory.
TEST_F(SceneTest, AQueuedRemovalTheLoadTookFirstLeavesTheNewSceneAlone) {
    world.sceneManager().loadScene("First");
    // Outside a frame the removal is only queued, so both objects are still waiting when the next
    // line loads over them.
    for (const char* name : {"Keeper", "Town"}) world.destroy(*world.find(name));
    world.sceneManager().loadScene("First");
    // The step is what would work through a leftover queue; without it the checks below would
    // prove nothing.
    world.step();
    for (const char* name : {"Keeper", "Town", "Town/Square"})
        EXPECT_NE(world.find(name), nullptr) << name;
}

// Held (as a button's press holds them), a load asked outside a frame waits for the hold.
TEST_F(SceneTest, ALoadAskedWhileLoadsAreHeldHappensWhenTheHoldEnds) {
    world.sceneManager().loadScene("First");
    {
        SceneManager::LoadsHeld outer(world.sceneManager());
        {
            // The inner hold ends first and must not release the load, since the outer one is
            // still in place. The scene changes only when the last hold is destroyed.
            SceneManager::LoadsHeld inner(world.sceneManager());
            world.sceneManager().loadScene("Second");
        }
        EXPECT_NE(world.find("Keeper"), nullptr) << "the outer hold still keeps the scene";
    }
    EXPECT_EQ(world.find("Keeper"), nullptr);
    EXPECT_NE(world.find("Market"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
    world.sceneManager().loadScene("First");
    // Spreads the loading over three frames, each adding a third of 0.9: 0.3, 0.6, then 0.9. The
    // last tenth is left for activation.
    world.sceneManager().setAsyncLoadFrames(3);
    auto op = world.sceneManager().loadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Must be cleared before the first steps, or the scene would be activated as soon as loading
    // reached its end.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    // Three steps fill the progress and three more show that it stays put while activation is not
    // allowed.
    for (int i = 0; i < 6; ++i) {
        world.step();
        progress.push_back(op->progress);
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5f);
    EXPECT_NEAR(progress[5], 0.9f, 1e-5f);  // held
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(world.find("Keeper"), nullptr);
    op->allowSceneActivation = true;
    // Permission alone changes nothing yet; the swap is made by the next step, which also sets
    // progress to 1.
    world.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_NE(world.find("Market"), nullptr);
    EXPECT_EQ(world.find("Keeper"), nullptr);
}

TEST_F(SceneTest, AnUnknownSceneIsLoggedAndTheCurrentOneStays) {
    world.sceneManager().loadScene("First");
    EXPECT_FALSE(world.sceneManager().loadScene("Nowhere"));
    // Only indexes 0 and 1 exist in build.json.
    EXPECT_FALSE(world.sceneManager().loadScene(7));
    EXPECT_NE(world.find("Keeper"), nullptr);
    // One error for each refused load, the one by name and the one by index.
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Error).size(), 2u);
}

TEST_F(SceneTest, ABrokenSceneFileNamesTheFileAndLineAndLoadsNothing) {
    auto file = dir.write("scenes/Broken.json", "{\"objects\": [\n  {\"name\": \"A\"},\n  oops\n]}");
    world.sceneManager().loadScene("First");
    EXPECT_FALSE(world.sceneManager().loadScene("Broken"));
    auto errors = Debug::capturedTexts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the message begins with the file and line.
    EXPECT_EQ(errors[0].rfind(file.string() + ":3: not valid JSON", 0), 0u) << errors[0];
    EXPECT_NE(world.find("Keeper"), nullptr);
}

TEST_F(SceneTest, BadSettingsAreReportedAndTheRestOfTheSceneStillLoads) {
    dir.write("scenes/Odd.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Greeter", "speed": "fast", "friend": "Nobody"},
                                      {"type": "NoSuchThing"}]},
        {"name": "B"}]})");
    ASSERT_TRUE(world.sceneManager().loadScene("Odd"));
    auto* g = world.find("A")->getComponent<Greeter>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->speed, 1.0f);
    EXPECT_NE(world.find("B"), nullptr);
    auto errors = Debug::capturedTexts(LogLevel::Error);
    // The order tells how loading proceeds. The bad speed and the unknown type are reported while
    // components are built, and the missing friend comes last although it belongs to the first
    // component, because references are resolved after the objects exist.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"speed\" has a value of the wrong type"), std::string::npos);
    EXPECT_NE(errors[1].find("unknown type \"NoSuchThing\""), std::string::npos);
    EXPECT_NE(errors[2].find("\"friend\" names an object that does not exist: \"Nobody\""),
              std::string::npos);
}

// "type" names the component and "enabled" switches it: a component reading either as a
// setting of its own would only ever see what the format made of it.
TEST_F(SceneTest, AComponentSettingThatUsesAKeyOfTheFormatIsRefusedNamingFileAndKey) {
    dir.write("scenes/Clash.json", R"({"objects": [
        {"name": "A", "components": [{"type": "FormatKeyReader", "enabled": false,
                                      "label": "kept", "inner": {"type": "Filled"}}]}]})");
    ASSERT_TRUE(world.sceneManager().loadScene("Clash"));
    auto* c = world.find("A")->getComponent<FormatKeyReader>();
    ASSERT_NE(c, nullptr);
    // The default remains; had the read been let through, this would hold the component's type
    // name.
    EXPECT_EQ(c->kind, "plain");
    EXPECT_TRUE(c->on);
    EXPECT_EQ(c->label, "kept");
    EXPECT_EQ(c->innerType, "Filled");
    EXPECT_FALSE(c->enabled());  // the format's own "enabled" still applies
    auto errors = Debug::capturedTexts(LogLevel::Error);
    // One error for each refused call, in the order deserialize makes them: "type" as text,
    // "enabled", then "type" as a reference. The label and the "type" inside the inner table add
    // none.
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& [error, key] : {std::pair{errors[0], "\"type\""},
                                     std::pair{errors[1], "\"enabled\""},
                                     std::pair{errors[2], "\"type\""}}) {
        EXPECT_NE(error.find("scenes/Clash.json: A: "), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(key) + " is the scene format's own key"),
                  std::string::npos)
            << error;
    }
}

TEST_F(SceneTest, InstantiatedTemplateIsNamedCloneAndCarriesItsSettings) {
    auto tmpl = Resources::load<ObjectTemplate>("templates/Citizen");
    ASSERT_TRUE(tmpl);
    // Placed through arguments, since the template file has no position of its own.
    auto& a = world.instantiate(*tmpl, {5, 0, 5}, Quaternion::euler(0, 180, 0));
    auto& b = world.instantiate(*tmpl, {6, 0, 5}, Quaternion::identity());
    EXPECT_EQ(a.name(), "Citizen(Clone)");
    EXPECT_EQ(a.layer(), Layers::nameToLayer("Gajos"));
    EXPECT_EQ(a.getComponent<Greeter>()->greeting, "ola");
    EXPECT_EQ(a.getComponent<Greeter>()->speed, 2.5f);
    EXPECT_NE(a.transform().find("Head"), nullptr);
    EXPECT_EQ(a.transform().position(), Vector3(5, 0, 5));
    EXPECT_NE(&a, &b);
    // Exactly the two clones are found, so loading the template put no Greeter of its own into the
    // world.
    EXPECT_EQ(world.findObjectsOfType<Greeter>().size(), 2u);
}

TEST_F(SceneTest, SceneObjectsMayStartFromATemplateAndOverrideIt) {
    dir.write("scenes/Crowd.json", R"({"objects": [
        {"template": "templates/Citizen", "name": "Ana", "position": [1, 0, 0]}]})");
    world.sceneManager().loadScene("Crowd");
    auto* ana = world.find("Ana");
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->layer(), Layers::nameToLayer("Gajos"));  // kept from the template
    EXPECT_EQ(ana->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(ana->getComponent<Greeter>()->greeting, "ola");
}

TEST_F(SceneTest, ResourcePathsNeverLeaveTheAssetsFolder) {
    dir.write("secret.txt", "x");
    // The root moves one folder down so that the secret file really exists just above it. The load
    // must therefore fail because of the path, not because nothing is there.
    Resources::setAssetsRoot(dir.path() / "scenes");
    EXPECT_FALSE(Resources::load<TextAsset>("../secret"));
    // Shows that the narrower root works, so the refusal above is not caused by a wrong folder.
    EXPECT_TRUE(Resources::load<TextAsset>("build"));
}

struct HostileScene {
    std::string text;
    std::string error;  // the first error logged holds this
};

// Numbers a field cannot hold, coordinates past any scene, nesting without end and
// templates that multiply: each a clear error naming the file, and nothing runs away.
TEST_F(SceneTest, HostileScenesGiveClearErrorsAndKeepDefaults) {
    // Each round opens an object and a list, so 10000 rounds nest about 20000 levels, far past the
    // limit of 256. The brackets are balanced, which leaves depth as the only thing wrong with the
    // text.
    const std::string deepChildren = [] {
        std::string t;
        for (int i = 0; i < 10000; ++i) t += "{\"name\": \"n\", \"children\": [";
        t += "{}";
        for (int i = 0; i < 10000; ++i) t += "]}";
        return "{\"objects\": [" + t + "]}";
    }();
    // Ten copies of itself in every copy: a thousand million objects, unless bounded.
    std::string tenOfMe = R"({"name": "Swarm", "children": [)";
    // Every level multiplies the copies by ten: 1 + 10 + 100 + 1000 + 10000 + 100000 is 111111, so
    // the limit of 100000 objects is passed at the fifth level below the first.
    for (int i = 0; i < 10; ++i) tenOfMe += std::string(i ? ", " : "") + R"({"template": "templates/Swarm"})";
    dir.write("templates/Swarm.json", tenOfMe + "]}");
    // Sizes are chosen to fail at different stages. 1e400 does not fit a double, so the parser
    // itself refuses it; 1e300 parses but does not fit a float; 200000 fits a float but lies
    // beyond the coordinates a scene may use. Likewise 9999999999 is a whole number too large for
    // a 32-bit int, while 2.5 is small enough but not whole.
    const std::vector<HostileScene> table = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Greeter", "speed": 1e300}]}]})",
         "\"speed\" is out of range: 1e+300"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Greeter", "count": 1e30}]}]})",
         "\"count\" is out of range: 1e+30"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Greeter", "count": 2.5}]}]})",
         "\"count\" is not a whole number: 2.5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Greeter", "count": 9999999999}]}]})",
         "\"count\" is out of range: 9999999999"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Greeter", "offset": [1e300, 0, 0]}]}]})",
         "\"offset\" has a value of the wrong type"},
        {R"({"objects": [{"name": "A", "position": [200000, 0, 0]}]})",
         "Hostile.json/A: \"position\" is out of range"},
        {R"({"objects": [{"name": "A", "scale": [1, 1e30, 1]}]})", "\"scale\" is out of range"},
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "\"position\" has a value of the wrong type"},
        {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "Hostile.json:1: not valid JSON"},
        {deepChildren, "Hostile.json:1: nests lists and objects more than 256 levels deep"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Greeter", "x": )" +
             std::string(10000, '[') + std::string(10000, ']') + "}]}]}",
         "more than 256 levels deep"},
        {R"({"objects": [{"template": "templates/Swarm"}]})", "builds more than 100000 objects"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.error);
        // Drops the errors of the previous case, which could otherwise satisfy this one.
        Debug::clearCapture();
        const auto file = dir.write("scenes/Hostile.json", c.text);
        // Puts a known scene in place first, so an object named A found later can only come from
        // this case's file.
        world.sceneManager().loadScene("First");
        world.sceneManager().loadScene("Hostile");
        world.step();
        auto errors = Debug::capturedTexts(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        // Looks through all the errors, as one bad file may log several.
        const auto said = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(c.error) != std::string::npos;
        });
        ASSERT_NE(said, errors.end()) << errors[0];
        EXPECT_NE(said->find("Hostile.json"), std::string::npos) << *said;
        // Some cases build A with the bad value left out and others build nothing, so the fields
        // are checked only where the object exists.
        if (auto* a = world.find("A")) {
            if (auto* g = a->getComponent<Greeter>()) {
                EXPECT_EQ(g->speed, 1.0f);
                EXPECT_EQ(g->count, 3);
                EXPECT_EQ(g->offset, Vector3());
            }
            EXPECT_LE(a->transform().position().magnitude(), InputLimits::kMaxCoordinate);
        }
    }
}
