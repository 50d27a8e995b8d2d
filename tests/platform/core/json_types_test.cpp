/*
 * Pins down how JSON text is parsed and how a parsed number is narrowed to the type of a field.
 * Both tests walk a table of inputs, one calling parseJson and the other numberAs, and compare the
 * result and the error text with the row. SCOPED_TRACE names the row in a failure, since all rows
 * share the same assertions.
 */
#include "platform/core/json_types.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/input_limits.hpp"

namespace platform {
namespace {

struct ParseCase {
    std::string text;
    // Only the start of the error has to match, so a row can leave out the library's own wording.
    std::string message;  // empty: parses
};

// Every failure of the JSON library becomes one message with the file and the line.
TEST(ParseJsonTest, AnyFailureIsTheFileTheLineAndWhat) {
    const int limit = InputLimits::kMaxNesting;
    const std::vector<ParseCase> table = {
        {"{\"a\": [1, 2.5, -3e10]}", ""},
        {"{\"a\":\n 1e400}", "f.json:2: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"{\"a\":\n -1e400}", "f.json:2: not valid JSON"},
        {"{\"a\": \n\n oops}", "f.json:3: not valid JSON: [json.exception.parse_error"},
        {std::string(limit, '[') + std::string(limit, ']'), ""},
        {std::string(limit + 1, '[') + std::string(limit + 1, ']'),
         "f.json:1: nests lists and objects more than 256 levels deep"},
        {"[\n" + std::string(10000, '[') + std::string(10000, ']') + "]", "f.json:2: nests lists"},
        {"\"" + std::string(10000, '[') + "\"", ""},  // brackets in a string do not nest
        {"[\"\\\"[\"]", ""},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        auto j = parseJson(c.text, "f.json", error);
        if (c.message.empty()) {
            EXPECT_TRUE(j) << error;
        } else {
            EXPECT_FALSE(j);
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        }
    }
}

struct NumberCase {
    nlohmann::json value;
    // Held as a double, which represents any 32-bit int exactly, so the comparison below loses
    // nothing.
    std::optional<double> asInt;    // nothing: refused
    std::optional<double> asFloat;
};

// A number must fit the field it is read into: no float past an int's range, no fraction in
// a whole number, nothing that is not finite as a float.
TEST(NumberAsTest, ANumberMustFitItsType) {
    const double intLow = std::numeric_limits<int>::lowest(), intHigh = std::numeric_limits<int>::max();
    // The float range is symmetric, so its low end is written as -floatHigh.
    const double floatHigh = std::numeric_limits<float>::max();
    // 7.0 is accepted as an int because it has no fraction, while 2.5 is not. 4294967296 is past
    // the int maximum of 2147483647 but is a power of two, so a float holds it exactly. 1e300 is a
    // finite double, yet far above the float maximum of about 3.4e38.
    const std::vector<NumberCase> table = {
        {nlohmann::json(7), 7, 7},
        {nlohmann::json(-7), -7, -7},
        {nlohmann::json(7.0), 7, 7},
        {nlohmann::json(2.5), std::nullopt, 2.5},
        {nlohmann::json(1e30), std::nullopt, 1e30f},
        {nlohmann::json(1e300), std::nullopt, std::nullopt},
        {nlohmann::json(-1e300), std::nullopt, std::nullopt},
        {nlohmann::json(4294967296LL), std::nullopt, 4294967296.0},
        {nlohmann::json(18446744073709551615ULL), std::nullopt, 18446744073709551615.0},
        {nlohmann::json(std::numeric_limits<double>::quiet_NaN()), std::nullopt, std::nullopt},
        {nlohmann::json("7"), std::nullopt, std::nullopt},
        {nlohmann::json(true), std::nullopt, std::nullopt},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.value.dump());
        std::string why;
        auto i = numberAs<int>(c.value, intLow, intHigh, why);
        // Must be an ASSERT: on a mismatch the code below would read an empty optional.
        ASSERT_EQ(i.has_value(), c.asInt.has_value()) << why;
        if (i) {
            EXPECT_EQ(*i, *c.asInt);
        }
        auto f = numberAs<float>(c.value, -floatHigh, floatHigh, why);
        ASSERT_EQ(f.has_value(), c.asFloat.has_value()) << why;
        if (f) {
            EXPECT_FLOAT_EQ(*f, static_cast<float>(*c.asFloat));
        }
    }
    std::string why;
    EXPECT_FALSE(numberAs<int>(nlohmann::json(11), 0, 10, why));
    EXPECT_EQ(why, "is out of range: 11 (from 0 to 10)");
}

}  // namespace
}  // namespace platform
