/*
 * Checks the helpers of Utils by feeding them fixed inputs and comparing the results, mostly from
 * small tables walked in a loop. The two binary readers run in opposite directions: the list form
 * takes its first entry as the lowest bit, the text form takes its first character as the highest.
 * Both give -1 for an absent input and 0 for an empty one, so callers can tell the two apart.
 */
#include "crowd/population/utils.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "crowd/class_wide.hpp"

namespace crowd {
namespace {

class UtilsTest : public ::testing::Test {
protected:
    // Class-wide state outlives a single test, so it is put back before the body runs.
    void SetUp() override { resetClassWideState(); }
};

// Index i is worth 2 to the power i and counts when the entry is exactly 1: {1, 0, 1} gives 1 + 4
// = 5.
TEST_F(UtilsTest, ConvertFromBinaryValueReadsIndexZeroAsLeastSignificant) {
    struct Case {
        std::vector<int> bits;
        int expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{1}, 1},
        {{0, 1}, 2},
        {{1, 0, 1}, 5},
        {{2, 1}, 2},      // an entry of 2 counts as 0
        {{-1, 1, 1}, 6},  // so does a negative one
        {{1, 1, 1, 1, 1, 1}, 63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::convertFromBinaryValue(&c.bits), c.expected)
            << ::testing::PrintToString(c.bits);
    EXPECT_EQ(Utils::convertFromBinaryValue(nullptr), -1);
}

// Index 41 must not come back as bit 41 - 32 = 9, which is what a wrapped shift count would give.
TEST_F(UtilsTest, ConvertFromBinaryValueOfAWholeGenomeWrapsInsteadOfOverflowing) {
    std::vector<int> bits(42, 0);
    bits[0] = 1;
    bits[32] = 1;  // beyond 32 bits nothing is added
    bits[41] = 1;
    EXPECT_EQ(Utils::convertFromBinaryValue(&bits), 1);
    // Index 31 is the last that counts and lands in the sign bit, so the result is the smallest
    // int.
    std::vector<int> top(32, 0);
    top[31] = 1;
    EXPECT_EQ(Utils::convertFromBinaryValue(&top), static_cast<int>(0x80000000u));
}

// A character other than 1 still takes up a place: "1a1" is 4 + 0 + 1 = 5.
TEST_F(UtilsTest, BinaryValueReadsTheFirstCharacterAsMostSignificant) {
    struct Case {
        std::string text;
        int expected;
    };
    const Case cases[] = {{"", 0},    {"1", 1},    {"10", 2},     {"101", 5},
                          {"1a1", 5}, {"0011", 3}, {"111111", 63}};
    for (const Case& c : cases) EXPECT_EQ(Utils::binaryValue(c.text), c.expected) << c.text;
    EXPECT_EQ(Utils::binaryValue(std::nullopt), -1);
}

TEST_F(UtilsTest, ReverseTurnsTheTextAround) {
    EXPECT_EQ(Utils::reverse("abc"), "cba");
    EXPECT_EQ(Utils::reverse(""), "");
    EXPECT_EQ(Utils::reverse("x"), "x");
}

// The result may grow or shrink, and a position outside the text yields an empty string, not the
// unchanged input.
TEST_F(UtilsTest, ReplaceCharPutsTheWholeReplacementInPlaceOfOneCharacter) {
    struct Case {
        std::string str;
        int id;
        std::string ch;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 1, "XY", "aXYc"}, {"abc", 0, "Z", "Zbc"},
        {"abc", 2, "", "ab"},     {"abc", 3, "X", ""},  // at the length: empty
        {"abc", 7, "X", ""},      {"", 0, "X", ""},
        {"abc", -1, "X", ""},  // a negative position is outside the text too
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::replaceChar(c.str, c.id, c.ch), c.expected) << c.str << " at " << c.id;
}

// The lists differ in the last entry or in length alone, so a comparison that stops early would
// fail here.
TEST_F(UtilsTest, ArrayCompareNeedsSameLengthAndEntries) {
    const std::vector<int> zeros(42, 0);
    std::vector<int> oneBit(42, 0);
    oneBit[41] = 1;
    EXPECT_TRUE(Utils::arrayCompare(zeros, std::vector<int>(42, 0)));
    EXPECT_FALSE(Utils::arrayCompare(zeros, oneBit));
    EXPECT_FALSE(Utils::arrayCompare(zeros, std::vector<int>(41, 0)));
    EXPECT_TRUE(Utils::arrayCompare({}, {}));
}

// Floats keep seven significant digits and doubles fifteen. 12345678 has eight digits and so turns
// to exponent form, as 0.00001 does, while 0.0001 stays plain. Negative zero loses its sign.
TEST_F(UtilsTest, NumbersInLogLinesTakeTheirDefaultTextForm) {
    struct FloatCase {
        float value;
        const char* expected;
    };
    const FloatCase floats[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {0.125f, "0.125"},
        {2.0794415f, "2.079442"},
        {-0.25993019f, "-0.2599302"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.016666668f, "0.01666667"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const FloatCase& c : floats) EXPECT_EQ(Utils::toText(c.value), c.expected) << c.expected;
    EXPECT_EQ(Utils::toText(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(Utils::toText(-0.0), "0");
    EXPECT_EQ(Utils::toText(2.0794415416798357), "2.07944154167984");
    EXPECT_EQ(Utils::toText(1e20), "1E+20");
}

}  // namespace
}  // namespace crowd
