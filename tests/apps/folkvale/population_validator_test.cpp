/*
 * Runs the population validator over the shipped files, over the yard's small file with one fault
 * put in at a time, and over texts too broken to start a population. A validator is first given a
 * file or a text, then optionally an anchor check built from a scene, and it gathers the issues of
 * both steps. The tests read them back as clean(), fatal(), the list of issues with their lines,
 * or the printed report.
 */
#include "apps/folkvale/population_validator.hpp"

#include <gtest/gtest.h>

#include "apps/folkvale/anchor_check.hpp"
#include "apps/folkvale/scene_choice.hpp"
#include "crowd/class_wide.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/resources.hpp"

namespace {

using folkvale::PopulationValidator;

// The class-wide state of crowd outlives a single test, so it is reset on both sides: no test
// starts from what an earlier one set, and none leaves its own behind.
class PopulationValidatorTest : public ::testing::Test {
  protected:
    PopulationValidatorTest() { crowd::resetClassWideState(); }
    ~PopulationValidatorTest() override { crowd::resetClassWideState(); }
};

TEST_F(PopulationValidatorTest, TheTownsPopulationFileIsClean) {
    PopulationValidator v;
    std::string error;
    const auto file = platform::Resources::assetsRoot() / "Folkvale" / "population.xml";
    ASSERT_TRUE(v.checkFile(file, error)) << error;
    EXPECT_TRUE(v.clean());
    const auto report = v.report("population.xml");
    // A file without problems gives one line with its totals, where a faulty one ends its report
    // with a count of problems.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0],
              "population.xml: clean: 1 entry, 60 citizens, 5 anchors, 2 adult and 1 child "
              "templates, 3 worker definitions");
}

// The shipped scenes' own population files stand on their meshes; the town's file does not
// fit the city (an anchor among the city's blocks), and one anchor in the yard's shed or
// outside its ground is found at its line.
TEST_F(PopulationValidatorTest, AnchorsOffTheScenesWalkableMeshAreFatalAtTheirLines) {
    std::string error;
    const auto town = folkvale::SceneChoice::resolve("Town", error);
    const auto city = folkvale::SceneChoice::resolve("City", error);
    ASSERT_TRUE(town && city) << error;
    const folkvale::AnchorCheck onTown(town->description());
    const folkvale::AnchorCheck onCity(city->description());
    // The rows hold references, so the scenes and checks above must outlive the table. The third
    // row sets the town's anchors on the city's mesh, the one pairing that must not fit.
    const struct {
        const folkvale::SceneChoice& population;
        const folkvale::AnchorCheck& on;
        bool fits;
    } cases[] = {{*town, onTown, true}, {*city, onCity, true}, {*town, onCity, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.population.name() + " on another scene: " + (c.fits ? "no" : "yes"));
        ASSERT_FALSE(c.population.populationFile().empty());
        PopulationValidator v;
        ASSERT_TRUE(v.checkFile(c.population.populationFile(), error)) << error;
        // The anchors tested are those of the file just read, so this has to follow checkFile.
        // What it finds joins the same validator's issues, and clean() and report() then take it
        // in.
        v.checkAnchorsOn(c.on);
        EXPECT_EQ(v.clean(), c.fits) << v.report("population").front();
        EXPECT_EQ(v.fatal(), !c.fits);
    }

    std::vector<std::string> problems;
    const auto yard = platform::SceneDescription::parse(folkvale_test::yardScene(4),
                                                        "Yard.json", problems);
    ASSERT_TRUE(yard && problems.empty());
    std::string text = folkvale_test::yardPopulation(4);
    // The second anchor into the shed (6, 0, 6), and a third far off the ground.
    const std::string second = "<x>10</x>\n          <y>0</y>\n          <z>-10</z>";
    ASSERT_NE(text.find(second), std::string::npos);
    text.replace(text.find(second), second.size(),
                 "<x>6</x>\n          <y>0</y>\n          <z>6</z>\n        </Anchors_x003A_>\n"
                 "        <Anchors_x003A_>\n          <x>100</x>\n          <y>0</y>\n"
                 "          <z>0</z>");
    PopulationValidator v;
    v.checkText(text);
    // The altered text still passes by itself, since checkText is given no scene. The two issues
    // counted below can therefore come only from the anchor check.
    ASSERT_TRUE(v.clean()) << v.report("yard").front();
    v.checkAnchorsOn(folkvale::AnchorCheck(*yard));
    ASSERT_EQ(v.issues().size(), 2u);
    EXPECT_TRUE(v.issues()[0].fatal && v.issues()[1].fatal);
    // Anchor 2 stands before anchor 3 in the text, so its line is the lower one; reporting both at
    // one shared line would fail here.
    EXPECT_LT(v.issues()[0].line, v.issues()[1].line);
    EXPECT_EQ(v.issues()[0].what,
              "anchor 2 at (6, 0, 6) is off the walkable mesh of the scene \"Yard\" (no walkable "
              "point within 1 m): citizens placed round it would stand where they cannot walk");
    EXPECT_NE(v.issues()[1].what.find("anchor 3 at (100, 0, 0)"), std::string::npos);
    const auto lines = v.report("yard.xml");
    EXPECT_EQ(lines.back(), "yard.xml: 2 problems");
}

// A population file with one problem put in at a known line.
struct BadFile {
    std::string name;
    std::string from, to;  // replaced in the yard's file
    // The line in the altered text. No replacement adds or removes a line break, so the line
    // numbers of the good file still hold.
    int line;
    std::string what;
};

TEST_F(PopulationValidatorTest, ReportsWhatTheLoaderRejectsOrSkipsWithLineNumbers) {
    const std::string good = folkvale_test::yardPopulation(6);
    {
        // The unaltered file has to pass first, or an issue found below might come from the yard's
        // file and not from the change.
        PopulationValidator v;
        v.checkText(good);
        ASSERT_TRUE(v.clean()) << v.report("yard")[0];
    }
    // Line 4 is the ActorData start tag, 6 and 7 the adult templates, 10 the child one,
    // 13 the first anchor, 25 the worker, 28 its template.
    const std::vector<BadFile> table = {
        {"unknown adult", "<Adultos_x003A_>templates/CitizenMan<",
         "<Adultos_x003A_>templates/Troll<", 7,
         "adult template \"templates/Troll\" is no object template; the loader skips it"},
        {"not a template", "<Criancas_x003A_>templates/Child<",
         "<Criancas_x003A_>Folkvale/population<", 10,
         "child template \"Folkvale/population\" is no object template"},
        {"bad quantity", "Quantos_x003A_=\"6\"", "Quantos_x003A_=\"six\"", 4,
         "entry 1 Quantos: is not a whole number: \"six\"; the loader rejects the file"},
        {"negative radius", "AnchorRadius_x003A_=\"5\"", "AnchorRadius_x003A_=\"-5\"", 4,
         "entry 1 AnchorRadius: is negative: -5"},
        {"bad coordinate", "<x>-8</x>", "<x>west</x>", 14, "anchor 1 x is not a number: \"west\""},
        {"missing coordinate", "<z>-8</z>", "", 13, "anchor 1 has no z; the loader reads it as 0"},
        {"unknown worker template", "<nome>templates/Baker</nome>", "<nome>templates/Ghost</nome>",
         28,
         "worker 1 template \"templates/Ghost\" is no object template; the factory skips the "
         "worker"},
        {"unknown clip", "<animacao>InteractIdle</animacao>", "<animacao>Juggle</animacao>", 35,
         "worker 1 animacao \"Juggle\" is no animation clip the engine knows"},
        {"bad tipo", "<tipo>0</tipo>", "<tipo>2</tipo>", 26, "worker 1 tipo must be 0 or 1, not 2"},
        {"unknown element", "<Children>", "<Pets><Cat/></Pets><Children>", 9,
         "element \"Pets\" is not read by the loader (in ActorData)"},
    };
    // A bad attribute is reported at the start tag that carries it, a bad value at its own
    // element, and a missing child at its parent's start tag: without <z>-8</z> the line is 13,
    // while a bad x in the same anchor gives 14.
    for (const auto& bad : table) {
        SCOPED_TRACE(bad.name);
        std::string text = good;
        const auto at = text.find(bad.from);
        ASSERT_NE(at, std::string::npos);
        // Only the first match is replaced, so the line in the table must be that of the earliest
        // place where the text occurs.
        text.replace(at, bad.from.size(), bad.to);
        PopulationValidator v;
        v.checkText(text);
        ASSERT_FALSE(v.clean());
        bool found = false;
        // Line and text must agree within one issue. Further issues are allowed, as one change may
        // upset several checks.
        for (const auto& issue : v.issues())
            if (issue.line == bad.line && issue.what.find(bad.what) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << v.report("yard")[0];
    }
}

TEST_F(PopulationValidatorTest, FilesThatCannotStartAPopulationAreReported) {
    struct Case {
        std::string text;
        std::string what;
    };
    // The cases go one level deeper at a time: a text that does not parse, a wrong root, then an
    // empty root, an empty Population and an ActorData without children. The last two share their
    // text, so a single check has to report both problems and may not stop at the missing anchors.
    const std::vector<Case> cases = {
        {"<populationDB><Population>", "the document does not parse"},
        {"<town/>", "the root element is \"town\", not \"populationDB\""},
        {"<populationDB/>", "there is no Population element: the loader changes nothing"},
        {"<populationDB><Population/></populationDB>", "holds no ActorData entry"},
        {"<populationDB><Population><ActorData Quantos_x003A_=\"5\"/></Population></populationDB>",
         "entry 1 has no anchors: no citizen can be placed"},
        {"<populationDB><Population><ActorData Quantos_x003A_=\"5\"/></Population></populationDB>",
         "entry 1 has no adult template that loads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PopulationValidator v;
        v.checkText(c.text);
        ASSERT_FALSE(v.clean());
        bool found = false;
        for (const auto& issue : v.issues())
            found = found || issue.what.find(c.what) != std::string::npos;
        EXPECT_TRUE(found) << v.report("f")[0];
        // The last line holds the count, as in "yard.xml: 2 problems"; searching for "problem"
        // takes one or several.
        const auto report = v.report("f");
        EXPECT_NE(report.back().find("problem"), std::string::npos);
    }
}

}  // namespace
