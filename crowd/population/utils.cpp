/*
 * Conversions without state between bit sequences, text and numbers. The two bit readers take
 * opposite orders: a vector starts with its least significant bit, a text with its most
 * significant. Both number formats go through one helper that rounds first and then chooses
 * between plain and exponent layout.
 */
#include "crowd/population/utils.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace crowd {

int Utils::convertFromBinaryValue(const std::vector<int>* s) {
    if (!s) return -1;
    // Summed unsigned because bit 31 would overflow an int. {1, 0, 1} gives 1 + 4 = 5; 32 ones
    // give -1, the same value as for no array.
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < s->size() && k < 32; ++k)
        if ((*s)[k] == 1) sum += std::uint32_t{1} << k;
    return static_cast<int>(sum);
}

int Utils::binaryValue(std::optional<std::string_view> s) {
    if (!s) return -1;
    // Reversing puts the least significant character at index 0, so k is again the power of two:
    // "110" becomes "011" and gives 2 + 4 = 6.
    std::string reversed = reverse(*s);
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < reversed.size() && k < 32; ++k)
        if (reversed[k] == '1') sum += std::uint32_t{1} << k;
    return static_cast<int>(sum);
}

std::string Utils::reverse(std::string_view s1) { return std::string(s1.rbegin(), s1.rend()); }

std::string Utils::replaceChar(std::string_view str, int id, std::string_view ch) {
    // The negative test comes first, since a negative id cast to size_t would turn into a huge
    // index. With a valid id the length may change: "abc", 1, "XY" gives "aXYc".
    if (id < 0 || static_cast<std::size_t>(id) >= str.size()) return {};
    std::string out(str.substr(0, static_cast<std::size_t>(id)));
    out += ch;
    out += str.substr(static_cast<std::size_t>(id) + 1);
    return out;
}

namespace {

std::string generalForm(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    // d.ddd...e±x, rounded to the wanted digits, then laid out like the "G" form.
    char buf[64];
    // %e prints one digit before the point, hence digits - 1 after it. The exponent is read from
    // the rounded text, so a carry into the next power of ten is already counted.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    std::string text(buf);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string significant;
    for (char c : mantissa)
        if (c != '.') significant += c;
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();

    std::string out = negative ? "-" : "";
    // With 7 digits, 1234567 has exponent 6 and stays plain, while 10000000 has exponent 7 and
    // becomes "1E+07".
    if (exponent < -4 || exponent >= digits) {
        out += significant.substr(0, 1);
        if (significant.size() > 1) out += "." + significant.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    // Digits before the point: 1234.5 has significant "12345" and exponent 3, so four digits go
    // before the point and "5" after it. 1200 has only "12" and is filled up with two zeros.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (significant.size() <= whole)
        return out + significant + std::string(whole - significant.size(), '0');
    return out + significant.substr(0, whole) + "." + significant.substr(whole);
}

}  // namespace

std::string Utils::toText(float value) { return generalForm(static_cast<double>(value), 7); }

std::string Utils::toText(double value) { return generalForm(value, 15); }

bool Utils::arrayCompare(const std::vector<int>& a, const std::vector<int>& b) { return a == b; }

}  // namespace crowd
