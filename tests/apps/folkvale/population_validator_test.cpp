/*
 * Gives the validator population files with known problems and looks for the issue that each
 * should raise; the shipped town file and the unchanged yard file are the cases without problems.
 * The table's rows edit the yard's XML by replacing text, so they depend on its exact wording and
 * line order. A check, by file or by text, comes before the questions about its issues and its
 * report.
 */
#include "apps/folkvale/population_validator.hpp"

#include <gtest/gtest.h>

#include "crowd/class_wide.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/resources.hpp"

namespace {

using folkvale::PopulationValidator;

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
    // Without problems the report is a single line that sums up the file, so the whole text can be
    // compared.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0],
              "population.xml: clean: 1 entry, 60 citizens, 5 anchors, 2 adult and 1 child "
              "templates, 3 worker definitions");
}

// A population file with one problem put in at a known line.
struct BadFile {
    std::string name;
    std::string from, to;  // replaced in the yard's file
    // The line reported for the changed text. The replacements contain no line breaks, so it is
    // the same line in the unchanged file, even where an element is removed.
    int line;
    // A part of the issue's text is enough, so a row may leave out the rest of the sentence.
    std::string what;
};

TEST_F(PopulationValidatorTest, ReportsWhatTheLoaderRejectsOrSkipsWithLineNumbers) {
    // The unchanged file must pass first; otherwise an issue found below might not come from the
    // row's edit.
    const std::string good = folkvale_test::yardPopulation(6);
    {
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
    for (const auto& bad : table) {
        SCOPED_TRACE(bad.name);
        std::string text = good;
        // Finds the first match, so the coordinate rows change the first anchor. The assertion
        // stops a row whose text is no longer in the yard's file, which would otherwise test an
        // unchanged document.
        const auto at = text.find(bad.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, bad.from.size(), bad.to);
        // A new validator for each row keeps the issues of one document out of the next.
        PopulationValidator v;
        v.checkText(text);
        ASSERT_FALSE(v.clean());
        // One edit may raise several issues. The row passes when a single one of them has both the
        // expected line and the expected text; line and text from two different issues do not
        // count.
        bool found = false;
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
    // The last two rows share one text on purpose: an entry with neither anchors nor adult
    // templates must raise both issues, so the check may not stop at the first. Line numbers are
    // not compared here.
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
        const auto report = v.report("f");
        // With problems present the report closes with a line that speaks of them, in place of the
        // summary given for a file without any.
        EXPECT_NE(report.back().find("problem"), std::string::npos);
    }
}

}  // namespace
