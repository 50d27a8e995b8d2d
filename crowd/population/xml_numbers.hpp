#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace crowd {

// Numbers in the population file, in the forms the XML serializer of plain records writes
// and reads, so that a file written by either side passes through the other unchanged.
class XmlNumbers {
public:
    // The round-trip form of a float: the shortest digits that read back to the same value,
    // laid out like the general form with at least 7 places before switching to the
    // exponent ("100000", "0.0001", "1E+08", "1.5E-05"); "-0", "NaN", "INF", "-INF".
    static std::string floatText(float value);
    // A float: optional sign ("+" too), digits with an optional decimal point, an optional
    // exponent; "INF", "-INF" and "NaN" as the writer spells them; spaces around it allowed.
    // Nothing when the text is none of these or lies beyond a float.
    static std::optional<float> parseFloat(std::string_view text);
    // A whole number: optional sign ("+" too) and decimal digits; spaces around it allowed.
    // Nothing when the text is not one or lies beyond an int.
    static std::optional<int> parseInt(std::string_view text);
};

}  // namespace crowd
