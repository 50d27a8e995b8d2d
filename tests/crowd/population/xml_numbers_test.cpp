/*
 * Pins down how XmlNumbers turns floats into text and how it reads floats and whole numbers back,
 * using tables of accepted and refused forms. Reading is more lenient than writing: several
 * spellings give the same value, but a value has one written form. The last test carries these
 * rules through a whole file by parsing it with populationDB and demanding the same text from
 * toXml.
 */
#include "crowd/population/xml_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "crowd/population/population_db.hpp"

using crowd::XmlNumbers;

namespace {

// One row serves both directions: the value must be written as the text, and the text must read
// back as the value.
struct Written {
    float value;
    const char* text;
};

// The serializer's round-trip form of a float.
const Written kWritten[] = {
    {0.0f, "0"},
    {-0.0f, "-0"},
    {1.0f, "1"},
    {-2.5f, "-2.5"},
    {0.1f, "0.1"},
    {0.3f, "0.3"},
    {1.5f, "1.5"},
    {12.5f, "12.5"},
    {100000.0f, "100000"},
    {1000000.0f, "1000000"},
    {1e7f, "1E+07"},
    {1e8f, "1E+08"},
    {-1e8f, "-1E+08"},
    {12345678.0f, "12345678"},
    {16777216.0f, "16777216"},
    {123456.7f, "123456.7"},
    {1234567.9f, "1234567.9"},
    {0.0001f, "0.0001"},
    {0.00012f, "0.00012"},
    {0.00001f, "1E-05"},
    {1.5e-5f, "1.5E-05"},
    {3.4028235e38f, "3.4028235E+38"},
    {1.17549435e-38f, "1.1754944E-38"},
    {1e-45f, "1E-45"},
    {std::numeric_limits<float>::infinity(), "INF"},
    {-std::numeric_limits<float>::infinity(), "-INF"},
};

// Size alone does not decide on the exponent: 1e7 is written as 1E+07, but 16777216 in plain
// digits.
TEST(XmlNumbersTest, FloatsAreWrittenInTheRoundTripFormAndReadBackTheSame) {
    for (const Written& w : kWritten) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(XmlNumbers::floatText(w.value), w.text);
        const std::optional<float> back = XmlNumbers::parseFloat(w.text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, w.value);
        // Needed beside the comparison above, because 0 and -0 compare equal and a lost sign would
        // pass.
        EXPECT_EQ(std::signbit(*back), std::signbit(w.value));
    }
    // NaN is unequal to itself, so it cannot be a row of the table.
    EXPECT_EQ(XmlNumbers::floatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_TRUE(std::isnan(*XmlNumbers::parseFloat("NaN")));
}

// Accepted are blanks around the number, a leading plus, leading zeros, a missing digit on one
// side of the point, and an exponent in either letter case.
TEST(XmlNumbersTest, EveryFloatFormTheSerializerReadsIsRead) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"1e8", 1e8f},       {"1e+05", 1e5f},   {"1e-04", 1e-4f}, {"2.5E+1", 25.0f},
        {"+1.5", 1.5f},      {"-1.5", -1.5f},   {".5", 0.5f},     {"5.", 5.0f},
        {" 2 ", 2.0f},       {"\t3\r\n", 3.0f}, {"007", 7.0f},    {"1.50000", 1.5f},
        {"0.000", 0.0f},     {"1E0", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> v = XmlNumbers::parseFloat(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(*v, c.value);
    }
}

// The special values are bound to their exact spelling: "INF" and "NaN" are read, "inf" and "nan"
// are not. "1e400" has a valid form but is too large for a float, and is refused instead of
// becoming infinity.
TEST(XmlNumbersTest, TextThatIsNoFloatIsRefused) {
    for (const char* text : {"", " ", "+", "-", ".", "e5", "1e", "1e+", "1,5", "1.5.2", "0x10",
                             "inf", "Infinity", "nan", "++1", "+-1", "1 2", "1_000", "1e400",
                             "west"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(XmlNumbers::parseFloat(text));
    }
}

// Refusal is an empty optional, so one comparison covers both outcomes. The limits are uneven:
// -2147483648 still fits an int, while 2147483648 is one too many.
TEST(XmlNumbersTest, WholeNumbersTakeASignEitherWay) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {" 12 ", 12},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1 000", std::nullopt},
        {"twelve", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XmlNumbers::parseInt(c.text), c.value);
    }
}

// A file in the serializer's forms, written by another writer, comes out of a read and a
// write unchanged. (Its numbers stay within the file's bounds; the exponent forms of large
// values are the float cases above.)
TEST(XmlNumbersTest, AFileInTheSerializersFormsPassesThroughUnchanged) {
    // The text starts with the UTF-8 byte order mark. As the whole string is compared, the writer
    // has to reproduce that mark, the indentation, the self-closed empty elements and the absence
    // of the worker's name and animations.
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<populationDB xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <Population>\n"
        "    <ActorData Quantos_x003A_=\"10000\" AnchorRadius_x003A_=\"12\" "
        "AnchorHeight_x003A_=\"-2\">\n"
        "      <Citizens />\n"
        "      <Children />\n"
        "      <Position_x003A_>\n"
        "        <Anchors_x003A_>\n"
        "          <x>100000</x>\n"
        "          <y>0.0001</y>\n"
        "          <z>0.001</z>\n"
        "        </Anchors_x003A_>\n"
        "      </Position_x003A_>\n"
        "      <Trabalhador_x003A_>\n"
        "        <Workers_x003A_>\n"
        "          <tipo>1</tipo>\n"
        "          <count>2</count>\n"
        "          <posicao>\n"
        "            <x>-0</x>\n"
        "            <y>1.5E-05</y>\n"
        "            <z>-12345.678</z>\n"
        "          </posicao>\n"
        "          <raioAtracao>1000</raioAtracao>\n"
        "          <delivery>\n"
        "            <x>0.1</x>\n"
        "            <y>1E-45</y>\n"
        "            <z>16777.217</z>\n"
        "          </delivery>\n"
        "          <freedom>999.5</freedom>\n"
        "        </Workers_x003A_>\n"
        "      </Trabalhador_x003A_>\n"
        "    </ActorData>\n"
        "  </Population>\n"
        "</populationDB>\n";
    std::string error;
    const auto db = crowd::populationDB::fromXml(xml, error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->toXml(), xml);

    // A leading "+" reads as the serializer reads it, and is written without.
    std::string plus = xml;
    // 8 is the length of "<count>2", so the digit is replaced together with its tag.
    plus.replace(plus.find("<count>2"), 8, "<count>+2");
    const auto signedCount = crowd::populationDB::fromXml(plus, error);
    ASSERT_TRUE(signedCount) << error;
    EXPECT_EQ(signedCount->list.at(0).worker.at(0).count, 2);
    // Compared with the original text, not with the one holding the plus.
    EXPECT_EQ(signedCount->toXml(), xml);
}

}  // namespace
