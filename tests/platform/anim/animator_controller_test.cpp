/*
 * Checks how a JSON document becomes an AnimatorController and how a wrong one is turned down. The
 * in-memory tests start from the small document returned by valid(), change it and hand it to
 * fromJson, which gives back either a controller or a null result plus a logged error. The
 * parameterised suite makes one edit per table row through a JSON pointer and compares the wording
 * of the error. The last test goes through Resources instead, with real files in a temporary
 * directory. The captured log is shared by the whole process, so the fixture resets it before each
 * test.
 */
#include "platform/anim/animator_controller.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/animator_hash.hpp"
#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"

namespace platform {
namespace {

using nlohmann::json;

class AnimatorControllerTest : public ::testing::Test {
protected:
    // Some tests assert that nothing at all was logged, so whatever an earlier test captured must
    // be gone before the body runs.
    void SetUp() override { resetClassWideState(); }
};

// A small valid controller that each case below breaks in one place.
json valid() {
    // Parsed anew on each call, so a test may edit its own copy. The tests reach into it by index:
    // parameters 0 to 3 are walk, speed, n and go, and states 0 and 1 are Idle and Other.
    // Reordering or inserting entries would move the edits made below to another place.
    return json::parse(R"({
      "parameters": [{"name": "walk", "type": "bool"}, {"name": "speed", "type": "float"},
                     {"name": "n", "type": "int"}, {"name": "go", "type": "trigger"}],
      "clips": [{"name": "Idle", "length": 1, "loop": true}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [
          {"to": "Other", "conditions": [{"parameter": "walk", "mode": "If"}]}]},
        {"name": "Other"}]}]
    })");
}

TEST_F(AnimatorControllerTest, ReadsStatesPathsTransitionsAndDefaults) {
    auto doc = valid();
    doc["parameters"][2]["default"] = 4;
    // Other is the second state, so the expected index 1 cannot be confused with a fallback to the
    // first state.
    doc["layers"][0]["defaultState"] = "Other";
    doc["layers"][0]["states"][0]["transitions"][0]["exitTime"] = 0.75;
    doc["layers"][0]["states"][0]["transitions"][0]["fixedDuration"] = false;
    auto c = AnimatorController::fromJson("Tests/Small", doc);
    ASSERT_TRUE(c);
    // The name is the last part of the path passed in, so Tests/Small yields Small.
    EXPECT_EQ(c->name(), "Small");
    ASSERT_EQ(c->parameters().size(), 4u);
    EXPECT_EQ(c->parameters()[2].defaultInt, 4);
    EXPECT_EQ(c->parameters()[3].type, AnimatorControllerParameterType::Trigger);
    const auto& layer = c->layers().at(0);
    EXPECT_EQ(layer.defaultState, 1);
    EXPECT_EQ(layer.states[0].fullPath, "Base Layer.Idle");
    EXPECT_EQ(layer.states[0].fullPathHash, animatorHash("Base Layer.Idle"));
    const auto& t = layer.states[0].transitions.at(0);
    EXPECT_EQ(t.destination, 1);
    // The document has no key for this flag; giving an exitTime is what turns it on.
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.exitTime, 0.75f);
    EXPECT_FALSE(t.hasFixedDuration);
    EXPECT_EQ(layer.states[1].clip, -1) << "a state may have no motion";
    EXPECT_TRUE(Debug::captured().empty());
}

struct BadCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* pointer;  // where the valid document is changed
    const char* value;    // the JSON put there
    const char* message;  // the logged error
};

class AnimatorControllerBadTest : public AnimatorControllerTest,
                                  public ::testing::WithParamInterface<BadCase> {};

TEST_P(AnimatorControllerBadTest, RefusesTheDocumentAndSaysWhereAndWhy) {
    const BadCase c = GetParam();
    auto doc = valid();
    // With a JSON pointer, the non-const operator[] overwrites an existing value or adds a missing
    // object key, so this line serves both kinds of row: /clips/0/length replaces the 1, while
    // /parameters/3/default creates a key. The value is parsed as JSON, which is why strings in
    // the table carry quotes of their own.
    doc[json::json_pointer(c.pointer)] = json::parse(c.value);
    EXPECT_FALSE(AnimatorController::fromJson("Tests/Bad", doc));
    // On a mismatch the last captured text is printed to show the actual wording. The test for an
    // empty log is needed because back() on an empty container is undefined.
    EXPECT_TRUE(Debug::contains(c.message))
        << "logged: " << (Debug::captured().empty() ? "" : Debug::captured().back().text);
}

// The edits rely on what valid() already holds. Emptying the conditions of transition 0 leaves it
// with neither a condition nor an exitTime, and a blendTree added to state 0 clashes with the clip
// already there. The 1e300 rows work because that number fits the double used for JSON but not a
// float. Renaming state 1 to Idle also leaves the transition to Other without a target, yet the
// duplicate must be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerBadTest,
    ::testing::Values(
        BadCase{"UnknownParameterType", "/parameters/0/type", R"("string")",
                "Tests/Bad: parameter \"walk\": has an unknown type \"string\" (float, int, bool "
                "or trigger)"},
        BadCase{"DuplicateParameter", "/parameters/1/name", R"("walk")",
                "Tests/Bad: parameter \"walk\": is declared twice"},
        BadCase{"TriggerWithDefault", "/parameters/3/default", "true",
                "Tests/Bad: parameter \"go\": a trigger takes no \"default\""},
        // Numbers that do not fit their field.
        BadCase{"IntDefaultPastAnInt", "/parameters/2/default", "1e30",
                "Tests/Bad: parameter \"n\": \"default\" is out of range: 1e+30 (from -2147483648 to "
                "2147483647)"},
        BadCase{"IntDefaultWithAFraction", "/parameters/2/default", "2.5",
                "Tests/Bad: parameter \"n\": \"default\" is not a whole number: 2.5"},
        BadCase{"FloatDefaultPastAFloat", "/parameters/1/default", "1e300",
                "Tests/Bad: parameter \"speed\": \"default\" is out of range: 1e+300 (from -3.40282e+38 "
                "to 3.40282e+38)"},
        BadCase{"ClipLengthPastAFloat", "/clips/0/length", "1e300",
                "Tests/Bad: clip \"Idle\": \"length\" is out of range: 1e+300 (from -3.40282e+38 to "
                "3.40282e+38)"},
        BadCase{
            "BlendPositionPastAFloat", "/layers/0/states/1/blendTree",
            R"({"parameters": ["speed", "speed"], "motions": [{"clip": "Idle", "position": [1e300, 0]}]})",
            "Tests/Bad: state \"Base Layer.Other\": blend tree: motion 0: \"position\": "
            "[json.exception.type_error.302] a number that is out of range: 1e+300 (from "
            "-3.40282e+38 to 3.40282e+38)"},
        BadCase{"ClipWithoutLength", "/clips/0/length", "0",
                "Tests/Bad: clip \"Idle\": needs a \"length\" above 0 seconds"},
        BadCase{"UnknownClip", "/layers/0/states/0/clip", R"("Dance")",
                "Tests/Bad: state \"Base Layer.Idle\": names an unknown clip \"Dance\""},
        BadCase{"UnknownDestination", "/layers/0/states/0/transitions/0/to", R"("Nowhere")",
                "Tests/Bad: state \"Base Layer.Idle\": transition 0: goes to an unknown state "
                "\"Nowhere\""},
        BadCase{"UnknownConditionParameter",
                "/layers/0/states/0/transitions/0/conditions/0/parameter", R"("fly")",
                "Tests/Bad: state \"Base Layer.Idle\": transition 0 to \"Other\": condition 0: "
                "names an "
                "unknown parameter \"fly\""},
        BadCase{
            "ModeThatDoesNotFit", "/layers/0/states/0/transitions/0/conditions/0/mode",
            R"("Greater")",
            "Tests/Bad: state \"Base Layer.Idle\": transition 0 to \"Other\": condition 0: mode "
            "\"Greater\" does not apply to parameter \"walk\""},
        BadCase{
            "EqualsOnAFloat", "/layers/0/states/0/transitions/0/conditions/0",
            R"({"parameter": "speed", "mode": "Equals", "threshold": 1})",
            "Tests/Bad: state \"Base Layer.Idle\": transition 0 to \"Other\": condition 0: mode "
            "\"Equals\" does not apply to parameter \"speed\""},
        BadCase{
            "MissingThreshold", "/layers/0/states/0/transitions/0/conditions/0",
            R"({"parameter": "n", "mode": "Less"})",
            "Tests/Bad: state \"Base Layer.Idle\": transition 0 to \"Other\": condition 0: needs a "
            "\"threshold\""},
        BadCase{"TransitionThatFiresEveryFrame", "/layers/0/states/0/transitions/0/conditions",
                "[]",
                "Tests/Bad: state \"Base Layer.Idle\": transition 0 to \"Other\": needs "
                "\"conditions\" or "
                "an \"exitTime\", or it would fire every frame"},
        BadCase{
            "ExitTimeOnAnyState", "/layers/0/anyStateTransitions",
            R"([{"to": "Idle", "exitTime": 1}])",
            "Tests/Bad: layer \"Base Layer\": any-state transition 0: unknown key \"exitTime\""},
        BadCase{"DuplicateState", "/layers/0/states/1/name", R"("Idle")",
                "Tests/Bad: state \"Base Layer.Idle\": is declared twice"},
        BadCase{"UnknownDefaultState", "/layers/0/defaultState", R"("Sleep")",
                "Tests/Bad: layer \"Base Layer\": has an unknown \"defaultState\" \"Sleep\""},
        BadCase{"NoLayers", "/layers", "[]", "Tests/Bad: needs at least one layer in \"layers\""},
        BadCase{"MisspeltKey", "/layers/0/states/1/speeed", "2",
                "Tests/Bad: layer \"Base Layer\": state 1: unknown key \"speeed\""},
        BadCase{
            "BlendTreeOnABool", "/layers/0/states/1/blendTree",
            R"({"parameters": ["speed", "walk"], "motions": [{"clip": "Idle", "position": [0, 0]}]})",
            "Tests/Bad: state \"Base Layer.Other\": blend tree: parameter \"walk\" is not a float"},
        BadCase{
            "BlendMotionsOnOneSpot", "/layers/0/states/1/blendTree",
            R"({"parameters": ["speed", "speed"], "motions": [{"clip": "Idle", "position": [0, 0]},
                    {"clip": "Idle", "position": [0, 0]}]})",
            "Tests/Bad: state \"Base Layer.Other\": blend tree: motion 1: sits at the same "
            "position as another motion"},
        BadCase{
            "StateWithClipAndBlendTree", "/layers/0/states/0/blendTree",
            R"({"parameters": ["speed", "speed"], "motions": [{"clip": "Idle", "position": [0, 0]}]})",
            "Tests/Bad: state \"Base Layer.Idle\": has both a \"clip\" and a \"blendTree\""}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorControllerTest, LoadsFromTheAssetsAndReportsBadFilesWithTheirLine) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path root =
        fs::temp_directory_path() / ("anim_controller_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "Animators");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(root / "Animators" / "Good.json") << valid().dump(2);
    std::ofstream(root / "Animators" / "Broken.json") << "{\n  \"layers\": [\n  oops\n}";
    Resources::setAssetsRoot(root);

    auto good = Resources::load<AnimatorController>("Animators/Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->path(), "Animators/Good");
    EXPECT_EQ(good->name(), "Good");
    // Compares pointers, so the second load must return the same object and not an equal one
    // parsed again.
    EXPECT_EQ(Resources::load<AnimatorController>("Animators/Good"), good) << "cached";
    EXPECT_FALSE(Resources::load<AnimatorController>("Animators/Missing"));
    EXPECT_TRUE(Debug::captured().empty()) << "a missing asset is the caller's to report";

    // Unlike a missing file, one that exists but cannot be parsed gives null and also logs an
    // error.
    EXPECT_FALSE(Resources::load<AnimatorController>("Animators/Broken"));
    ASSERT_FALSE(Debug::captured().empty());
    const std::string& text = Debug::captured().back().text;
    EXPECT_NE(text.find("Broken.json:3: not valid JSON"), std::string::npos) << text;
    fs::remove_all(root);
}

}  // namespace
}  // namespace platform
