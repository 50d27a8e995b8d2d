/*
 * Tests settings given as OBJECT/COMPONENT.FIELD=value that replace values from scene and template
 * files. A setting is first parsed, then checked against a scene description, and only then
 * applied, either to that description before the world loads it or to templates as Resources loads
 * them. Refusals are judged by their message, which should name the closest existing names or the
 * reason. The same rules are tried for settings that come from JSON and TOML files.
 */
#include "platform/core/settings_overrides.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/class_wide.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/world_test.hpp"

namespace {

using platform::SettingsOverride;
using platform::SettingsOverrides;

// Holds a parsed scene description, not a loaded one, so tests can check and change it before any
// object is built. Crate has explicit settings and a child, while Cart's Rigidbody has none and so
// stands for a component left at its defaults.
class SettingsOverridesTest : public testing_support::WorldTest {
protected:
    SettingsOverridesTest() {
        // Checking a setting depends on what the component type reads, so the types must be known
        // first.
        platform::registerComponentTypes();
        std::vector<std::string> errors;
        scene = *platform::SceneDescription::parse(R"({"name": "Yard", "objects": [
            {"name": "Crate", "components": [
                {"type": "Rigidbody", "mass": 2.5, "useGravity": true},
                {"type": "BoxCollider", "size": [1, 1, 1]}],
             "children": [{"name": "Lid", "components": [{"type": "SphereCollider", "radius": 0.5}]}]},
            {"name": "Cart", "components": [{"type": "Rigidbody"}]}]})",
                                                   "Yard.json", errors);
        EXPECT_TRUE(errors.empty());
    }

    // Gives "ok" or the error text, whether parsing or the check against the scene refused the
    // setting. The settings are new on each call, so one table row cannot affect another.
    std::string check(const std::string& text) {
        SettingsOverrides settings;
        std::string error;
        if (!settings.add(text, error)) return error;
        return settings.check(scene, error) ? std::string("ok") : error;
    }

    platform::SceneDescription scene;
};

TEST_F(SettingsOverridesTest, ParsesPathsAndValues) {
    struct Case {
        std::string text, object, component, field;
        nlohmann::json value;
    };
    // The last slash in these paths parts the object from the component, and the first dot after
    // it starts the field, which may hold further dots. The first equals sign ends the path, so
    // "a=b" survives as a value. A value that reads as JSON keeps its type, and other text becomes
    // a string: 5 is a number, "7" in quotes is text.
    const std::vector<Case> table = {
        {"Crate/Rigidbody.mass=5", "Crate", "Rigidbody", "mass", 5},
        {"Crate/Lid/SphereCollider.radius=0.25", "Crate/Lid", "SphereCollider", "radius", 0.25},
        {"templates/CitizenMan/Metabolism.metabolicRate_Day=6", "templates/CitizenMan", "Metabolism",
         "metabolicRate_Day", 6},
        {"Folkvale/PopulationManager.workersDB.list.0.count=3", "Folkvale", "PopulationManager",
         "workersDB.list.0.count", 3},
        {"A/B.c=plain words", "A", "B", "c", "plain words"},
        {"A/B.c=\"7\"", "A", "B", "c", "7"},
        {"A/B.c=[1, 2]", "A", "B", "c", nlohmann::json::array({1, 2})},
        {"A/B.c=a=b", "A", "B", "c", "a=b"},
    };
    for (const auto& c : table) {
        std::string error;
        auto o = SettingsOverride::parse(c.text, error);
        ASSERT_TRUE(o) << c.text << ": " << error;
        EXPECT_EQ(o->object, c.object) << c.text;
        EXPECT_EQ(o->component, c.component) << c.text;
        EXPECT_EQ(o->field, c.field) << c.text;
        EXPECT_EQ(o->value, c.value) << c.text;
    }
    // Each of these lacks a part or leaves one empty: no equals sign, no component, no field, an
    // empty object or template name, an empty piece between two dots. The message must show the
    // expected form.
    for (const std::string bad : {"nothing", "Crate.mass=1", "Crate/Rigidbody=1", "Crate/Rigidbody.=1",
                                  "/Rigidbody.mass=1", "templates//Metabolism.x=1", "Crate/Rigidbody.a..b=1"}) {
        std::string error;
        EXPECT_FALSE(SettingsOverride::parse(bad, error)) << bad;
        EXPECT_NE(error.find("OBJECT/COMPONENT.FIELD"), std::string::npos) << bad << ": " << error;
    }
}

TEST_F(SettingsOverridesTest, BadSettingsNameTheClosestExistingNames) {
    // The second entry is a piece of the answer, not the whole of it. Names are checked from the
    // outside in: object, component, then field, and after that the value. Mass -1 has the right
    // type and is refused by the component's own rule, whereas "heavy" already fails against the
    // number in the file.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Crat/Rigidbody.mass=1", "no object \"Crat\" in the scene \"Yard\"; closest: \"Crate\", \"Cart\""},
        {"Crate/Lidd/SphereCollider.radius=1", "no object \"Crate/Lidd\" in the scene \"Yard\"; closest: \"Lid\""},
        {"Crate/Rigidbdy.mass=1", "has no component \"Rigidbdy\"; closest: \"Rigidbody\""},
        {"Crate/Rigidbody.mas=1", "Rigidbody has no setting \"mas\"; closest: \"mass\""},
        // A setting the file leaves at its default is known from what the component reads.
        {"Cart/Rigidbody.drag=0.5", "ok"},
        {"Cart/Rigidbody.dragg=0.5", "closest: \"drag\""},
        {"Crate/Rigidbody.mass=heavy", "the setting takes a number (the file has 2.5)"},
        {"Crate/Rigidbody.useGravity=1", "the setting takes true or false"},
        {"Crate/Rigidbody.mass=-1", "Rigidbody does not take -1: \"mass\" must be a number above zero"},
        {"Cart/Rigidbody.mass=\"x\"", "Rigidbody does not take \"x\": \"mass\" has a value of the wrong type"},
        {"Crate/BoxCollider.size.7=1", "\"size.7\": the list has 3 entries, numbered from 0"},
        {"Crate/BoxCollider.size.1=2", "ok"},
        {"Crate/Rigidbody.mass.x=1", "\"mass.x\" goes into a number, which has no parts"},
        {"templates/CitizenMen/Metabolism.metabolicRate_Day=1",
         "\"templates/CitizenMen\" is no object template; closest: \"templates/CitizenMan\""},
        {"templates/CitizenMan/MeshFiltr.size=1", "closest: \"MeshFilter\""},
        {"templates/CitizenMan/Head/MeshFilter.size=[0.3, 0.3, 0.3]", "ok"},
    };
    for (const auto& [text, expected] : table) {
        const std::string got = check(text);
        EXPECT_NE(got.find(expected), std::string::npos) << text << "\n  got: " << got;
    }
}

// Settings from outside that once crashed the program or were refused for no reason: each
// is an answer, never an exception, a stack overflow or a report lost at the end.
TEST_F(SettingsOverridesTest, HostileSettingsAreRefusedAndFloatsTakeAnyNumber) {
    // The depth is far beyond the limit, so the text has to be refused before anything recurses
    // through it.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // List positions must be written plainly: "00" and "01" are refused although they would
    // convert to valid positions, and the long one does not fit any built-in integer. The
    // malformed bytes are tried in a bare value, a quoted value and a field name. The box size is
    // written as whole numbers in the scene, yet 2.5 must be accepted.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Crate/BoxCollider.size.00=1", "the list has 3 entries, numbered from 0"},
        {"Crate/BoxCollider.size.01=1", "the list has 3 entries, numbered from 0"},
        {"Crate/BoxCollider.size.12345678901234567890123=1", "the list has 3 entries"},
        {"Crate/BoxCollider.size.-=1", "the list has 3 entries"},
        {"Crate/Rigidbody.mass=\xff\xfe", "not valid UTF-8"},
        {"Crate/Rigidbody.mass=\"\xc0\xaf\"", "not valid UTF-8"},
        {"Crate/Rigidbody.m\xe9ss=1", "not valid UTF-8"},
        {"Crate/Rigidbody.mass=" + deep, "more than 256 levels deep"},
        // A float written whole in the file still takes a fraction.
        {"Crate/BoxCollider.size.1=2.5", "ok"},
        {"Crate/Lid/SphereCollider.radius=1", "ok"},
    };
    for (const auto& [text, expected] : table) {
        const std::string got = check(text);
        // Cuts the text and the answer short, or a failure would print 120000 brackets.
        EXPECT_NE(got.find(expected), std::string::npos) << text.substr(0, 80) << "\n  got: " << got.substr(0, 200);
    }
    // Through a settings file or a plan the same values arrive as parsed documents.
    nlohmann::json nested = 1;
    // 300 nested lists pass the limit of 256 without any text being parsed, so make has to measure
    // the value itself.
    for (int i = 0; i < 300; ++i) nested = nlohmann::json::array({nested});
    std::string error;
    EXPECT_FALSE(SettingsOverride::make("Crate/Rigidbody.mass", nested, error));
    EXPECT_NE(error.find("levels deep"), std::string::npos) << error;
    EXPECT_FALSE(SettingsOverride::make("Crate/Rigidbody.mass", std::string("\xed\xa0\x80"), error));
    EXPECT_NE(error.find("UTF-8"), std::string::npos) << error;
    // Well-formed text beyond ASCII is accepted. That mass wants a number does not matter yet,
    // since make sees no scene; check decides that.
    EXPECT_TRUE(SettingsOverride::make("Crate/Rigidbody.mass", "caf\xc3\xa9", error)) << error;
}

TEST_F(SettingsOverridesTest, SceneSettingsReachTheBuiltObjectsAndTheFileValueIsKept) {
    SettingsOverrides settings;
    std::string error;
    ASSERT_TRUE(settings.add("Crate/Rigidbody.mass=5", error));
    ASSERT_TRUE(settings.add("Crate/Rigidbody.mass=7", error));  // the later one wins
    ASSERT_TRUE(settings.add("Crate/Lid/SphereCollider.radius=0.25", error));
    ASSERT_TRUE(settings.check(scene, error)) << error;
    // Two entries, not three, because the second mass replaced the first in place.
    ASSERT_EQ(settings.list().size(), 2u);
    // The scene's own value, noted before applyTo overwrites it; add could not know it, having
    // seen only the text.
    EXPECT_EQ(settings.list()[0].fileValue, 2.5);
    // Changes the description itself, so it must come before the load that builds objects from it.
    settings.applyTo(scene);
    world.sceneManager().load(scene);
    auto* crate = world.find("Crate");
    ASSERT_TRUE(crate);
    EXPECT_FLOAT_EQ(crate->getComponent<platform::Rigidbody>()->mass(), 7.0f);
    EXPECT_EQ(scene.objects[0].children[0].components[0].settings["radius"], 0.25);
}

TEST_F(SettingsOverridesTest, TemplatesLoadWithTheirSettings) {
    SettingsOverrides settings;
    std::string error;
    ASSERT_TRUE(settings.add("templates/CitizenMan/Head/MeshFilter.size=[0.3, 0.3, 0.3]", error));
    ASSERT_TRUE(settings.add("templates/CitizenMan/Metabolism.metabolicRate_Day=9", error));
    ASSERT_TRUE(settings.check(scene, error)) << error;
    // Must be set before the template is loaded, as the settings take effect while it is read.
    SettingsOverrides::setForTemplates(settings);
    auto man = platform::Resources::load<platform::ObjectTemplate>("templates/CitizenMan");
    ASSERT_TRUE(man);
    const auto& d = man->description();
    EXPECT_EQ(d.children[0].components[0].settings["size"], nlohmann::json::parse("[0.3, 0.3, 0.3]"));
    // Without this flag the loop would pass even if the template had no Metabolism at all.
    bool found = false;
    for (const auto& c : d.components)
        if (c.type == "Metabolism") {
            EXPECT_EQ(c.settings["metabolicRate_Day"], 9);
            found = true;
        }
    EXPECT_TRUE(found);
    // Another template is left as its file says.
    auto woman = platform::Resources::load<platform::ObjectTemplate>("templates/CitizenWoman");
    for (const auto& c : woman->description().components)
        if (c.type == "Metabolism") {
            EXPECT_EQ(c.settings["metabolicRate_Day"], 5.151);
        }
}

TEST_F(SettingsOverridesTest, SettingsFilesInJsonAndToml) {
    testing_support::TempDir dir;
    const auto json = dir.write("a.json", R"({"Crate/Rigidbody.mass": 4, "Cart/Rigidbody.drag": 0.5})");
    // Repeats the mass path from the JSON file and adds a new one, so the two files give three
    // distinct settings from four lines.
    const auto toml = dir.write("b.toml", "\"Crate/Rigidbody.mass\" = 6.5\n\"Crate/Lid/SphereCollider.radius\" = 1\n");
    SettingsOverrides settings;
    std::string error;
    ASSERT_TRUE(settings.addFile(json, error)) << error;
    ASSERT_TRUE(settings.addFile(toml, error)) << error;
    ASSERT_EQ(settings.list().size(), 3u);
    std::map<std::string, nlohmann::json> values;
    // Keyed by path, so the checks below do not depend on the order of the list.
    for (const auto& s : settings.list()) values[s.path()] = s.value;
    EXPECT_EQ(values["Crate/Rigidbody.mass"], 6.5);  // the later file wins
    EXPECT_EQ(values["Crate/Lid/SphereCollider.radius"], 1);
    EXPECT_TRUE(settings.check(scene, error)) << error;

    const auto broken = dir.write("c.toml", "\"Crate/Rigidbody.mass\" = 6.5\nthis is not toml\n");
    EXPECT_FALSE(settings.addFile(broken, error));
    EXPECT_NE(error.find("c.toml:2: not valid TOML"), std::string::npos) << error;
    // Valid JSON, but a list has no keys to serve as setting paths.
    const auto list = dir.write("d.json", "[1, 2]");
    EXPECT_FALSE(settings.addFile(list, error));
    EXPECT_NE(error.find("must be a table"), std::string::npos) << error;
    EXPECT_FALSE(settings.addFile(dir.path() / "gone.toml", error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

}  // namespace
