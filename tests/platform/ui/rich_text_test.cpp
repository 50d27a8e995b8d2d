/*
 * Checks how marked-up text is split into lines of coloured, optionally bold runs. Most tests call
 * RichText::parse and compare either the runs or the plain text left once the tags are out. Tags
 * that cannot be understood stay in the text as written. Colour codes and names are also checked
 * on their own through parseColor.
 */
#include "platform/ui/rich_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/class_wide.hpp"

using namespace platform;

namespace {

class RichTextTest : public ::testing::Test {
  protected:
    // Clears the class-wide state before and after each test, so nothing carries over in either
    // direction.
    RichTextTest() { resetClassWideState(); }
    ~RichTextTest() override { resetClassWideState(); }
};

const Color kBase{0.9f, 0.9f, 0.9f, 0.8f};
const Color kRed{1.0f, 0.0f, 0.0f, 0.8f};  // a tag's colour keeps the base's alpha

// Drops colour and boldness and keeps one string for each line, which is enough to see which tags
// were taken out.
std::vector<std::string> plainLines(std::string_view text, bool markup = true) {
    std::vector<std::string> out;
    for (const auto& line : RichText::parse(text, kBase, markup))
        out.push_back(RichText::plain(line));
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(RichTextTest, TagsAreTakenOutAndOtherBracketsStay) {
    struct Case {
        const char* text;
        Lines expected;
    };
    // A tag is taken out only if it is known, its value can be read and it stands on one line.
    // When an opening tag stays as text, its closing tag stays too, as in the size=big case. A
    // quad has no closing tag and leaves no text behind.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"<b>bold</b> and <i>slanted</i>", {"bold and slanted"}},
        {"<color=#ff0000>red</color>!", {"red!"}},
        {"<color=red>a</color><color=#00ff0080>b</color>", {"ab"}},
        {"<size=20>big</size> <material=2>m</material>", {"big m"}},
        {"a<quad material=1 size=20 x=0.1 y=0.1 width=0.5 height=0.5>b", {"ab"}},
        {"I <3 you", {"I <3 you"}},
        {"<foo>x</foo>", {"<foo>x</foo>"}},
        {"x</b>", {"x</b>"}},                                // closes nothing
        {"<color=#12>x</color>", {"<color=#12>x</color>"}},  // no colour
        {"<size=big>x</size>", {"<size=big>x</size>"}},
        {"<b>x", {"x"}},  // left open: bold to the end
        {"<b\n>x", {"<b", ">x"}},
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(plainLines(c.text), c.expected) << c.text;
}

TEST_F(RichTextTest, WithoutMarkupTheTagsAreText) {
    EXPECT_EQ(plainLines("<b>x</b>", false), Lines{"<b>x</b>"});
    const auto lines = RichText::parse("<color=red>x</color>", kBase, false);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 1u);
    // A single run in the base colour shows that the tag was not obeyed as well as not removed.
    EXPECT_EQ(lines[0][0].color, kBase);
}

TEST_F(RichTextTest, RunsCarryTheirColourAndBoldAcrossLines) {
    // The line break falls inside both tags, so "d" opens the second line still red and bold. The
    // two breaks in a row give an empty line that is kept, which makes four lines. A colour name
    // may stand in quotes.
    const auto lines = RichText::parse(
        "a<color=#ff0000>b<b>c\nd</b></color>e\n\n<color=\"blue\">f</color>", kBase);
    ASSERT_EQ(lines.size(), 4u);
    using Run = RichText::Run;
    EXPECT_EQ(lines[0], (RichText::Line{Run{"a", kBase}, Run{"b", kRed}, Run{"c", kRed, true}}));
    EXPECT_EQ(lines[1], (RichText::Line{Run{"d", kRed, true}, Run{"e", kBase}}));
    EXPECT_TRUE(lines[2].empty());
    ASSERT_EQ(lines[3].size(), 1u);
    EXPECT_EQ(lines[3][0].color, (Color{0.0f, 0.0f, 1.0f, 0.8f}));
}

TEST_F(RichTextTest, NestedColoursComeBackInTurn) {
    // Closing a colour returns to the one around it, not straight to the base: red, green, red
    // again, then the base.
    const auto lines = RichText::parse("<color=red>r<color=#00ff00>g</color>r</color>w", kBase);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 4u);
    EXPECT_EQ(lines[0][0].color, kRed);
    EXPECT_EQ(lines[0][1].color, (Color{0.0f, 1.0f, 0.0f, 0.8f}));
    EXPECT_EQ(lines[0][2].color, kRed);
    EXPECT_EQ(lines[0][3].color, kBase);
}

TEST_F(RichTextTest, TabsWidenAndCarriageReturnsGo) {
    // A tab becomes a fixed number of spaces, not a jump to the next column stop: after "a" a
    // width of 4 gives four spaces, where a stop would give three. A width of 0 removes the tab.
    EXPECT_EQ(RichText::plain(RichText::parse("a\tb\r", kBase, true, 4)[0]), "a    b");
    EXPECT_EQ(RichText::plain(RichText::parse("a\tb", kBase, true, 2)[0]), "a  b");
    EXPECT_EQ(RichText::plain(RichText::parse("a\tb", kBase, true, 0)[0]), "ab");
}

TEST_F(RichTextTest, ColoursByCodeOrName) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Each pair of hex digits is one channel out of 255, so 80 is 128 / 255. A fourth pair sets
    // alpha, which is 1 without it. Hex digits may be in either case, names only in lower case,
    // and a code needs its # and six or eight digits.
    const Case cases[] = {
        {"#ff8000", true, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"#FF800040", true, {1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f}},
        {"orange", true, {1.0f, 165.0f / 255.0f, 0.0f, 1.0f}},
        {"black", true, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"#ff80", false, {}},
        {"#gg0000", false, {}},
        {"ff0000", false, {}},
        {"Red", false, {}},
    };
    for (const Case& c : cases) {
        Color out{};
        EXPECT_EQ(RichText::parseColor(c.text, out), c.ok) << c.text;
        // What a failed parse leaves in the colour is not checked, so callers should go by the
        // returned flag.
        if (c.ok) {
            EXPECT_EQ(out, c.color) << c.text;
        }
    }
}
