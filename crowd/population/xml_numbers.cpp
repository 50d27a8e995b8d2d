/*
 * Converts numbers to and from the text used in XML. Writing picks the shortest digits that
 * restore the same float and then lays them out in plain or exponent form. Reading trims white
 * space, checks the shape of the numeral and only then converts, giving no value for text that
 * fails either step. The special names written for infinities and NaN are the ones the reader
 * accepts.
 */
#include "crowd/population/xml_numbers.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace crowd {

namespace {

// Fewer significant digits than this are never written in the exponent form merely for
// being few ("100000" rather than "1E+05").
constexpr int kFloatPlaces = 7;

// The casts matter because isspace is undefined for negative char values. Text of white space
// alone becomes empty, which both parsers refuse.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Drops one leading "+", which the standard conversions refuse; a sign after it stays and
// makes the text bad.
std::string_view withoutPlus(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

// [sign] digits [. digits] [e|E [sign] digits], with at least one digit before the exponent.
bool isDecimalNumeral(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counted on both sides of the point together, so "5." and ".5" pass while "." does not.
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (exponentDigits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

std::string XmlNumbers::floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Minus zero keeps its sign so that it reads back as minus zero.
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";

    // The shortest digits that read back the same, as d.ddde±x.
    char buf[32];
    // The longest result, with a sign, nine digits, a point and a two-digit exponent, takes 15
    // characters, so buf cannot run out and the error code can be ignored.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    (void)ec;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = text.find('e');
    // Copied into a string because atoi needs a terminating zero, which to_chars does not write.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string digits;
    for (char c : text.substr(0, e))
        if (isDigit(c)) digits += c;

    std::string out = value < 0 ? "-" : "";
    // The plain form reaches further when more digits are needed: 16777216 has eight digits and
    // exponent 7, so it stays plain, while 10000000 has the single digit 1 and becomes "1E+07".
    const int places = std::max(static_cast<int>(digits.size()), kFloatPlaces);
    if (exponent >= places || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const std::string power = std::to_string(std::abs(exponent));
        return out + "E" + (exponent < 0 ? "-" : "+") + (power.size() < 2 ? "0" : "") + power;
    }
    // For 0.0015 the digits are "15" and the exponent is -3, so two zeros follow "0." before them.
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::optional<float> XmlNumbers::parseFloat(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t == "INF") return std::numeric_limits<float>::infinity();
    if (t == "-INF") return -std::numeric_limits<float>::infinity();
    if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
    // Needed ahead of from_chars, which would also accept spellings such as "inf" or "nan" in
    // either case.
    if (!isDecimalNumeral(t)) return std::nullopt;
    const std::string_view s = withoutPlus(t);
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A numeral outside the float range, such as "1e50", gives no value rather than infinity.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int> XmlNumbers::parseInt(std::string_view text) {
    const std::string_view t = trimmed(text);
    std::string_view magnitude = t;
    if (!magnitude.empty() && (magnitude.front() == '+' || magnitude.front() == '-'))
        magnitude.remove_prefix(1);
    // The empty test is needed because all_of is true for an empty range; it refuses "" and a lone
    // sign. "+-5" fails too, as only one sign was removed.
    if (magnitude.empty() || !std::all_of(magnitude.begin(), magnitude.end(), isDigit))
        return std::nullopt;
    // Converted from t, not from magnitude, so that a minus sign still counts.
    const std::string_view s = withoutPlus(t);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The digits are already checked, so what fails here is a value beyond int, such as
    // "2147483648" where int has 32 bits.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace crowd
