#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crowd {

// Bit and text conversions shared by the population code; the bit conversions define how
// genes are read from the genome.
class Utils {
public:
    // Sum of 2^k over every entry k equal to 1 (index 0 least significant; any other entry
    // counts as 0); -1 when there is no array. Wraps like 32-bit arithmetic past bit 31.
    static int convertFromBinaryValue(const std::vector<int>* s);
    // A binary numeral, first character most significant; characters other than '1' count
    // as 0. -1 when there is no text.
    static int binaryValue(std::optional<std::string_view> s);
    static std::string reverse(std::string_view s1);
    // str with the character at id replaced by the whole of ch; empty when id lies outside
    // str.
    static std::string replaceChar(std::string_view str, int id, std::string_view ch);
    static bool arrayCompare(const std::vector<int>& a, const std::vector<int>& b);

    // The one text form of a number in log lines and debug texts: 7 significant digits for a
    // float, 15
    // for a double, trailing zeros dropped, exponent form ("1E-05") below 0.0001 or from
    // 10^digits up; "NaN", "Infinity", "-Infinity"; zero without a sign.
    static std::string toText(float value);
    static std::string toText(double value);
};

}  // namespace crowd
