#include "crowd/population/utils.hpp"

#include <cstddef>
#include <cstdint>

namespace crowd {

int Utils::convertFromBinaryValue(const std::vector<int>* s) {
    if (!s) return -1;
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < s->size() && k < 32; ++k)
        if ((*s)[k] == 1) sum += std::uint32_t{1} << k;
    return static_cast<int>(sum);
}

int Utils::binaryValue(std::optional<std::string_view> s) {
    if (!s) return -1;
    std::string reversed = reverse(*s);
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < reversed.size() && k < 32; ++k)
        if (reversed[k] == '1') sum += std::uint32_t{1} << k;
    return static_cast<int>(sum);
}

std::string Utils::reverse(std::string_view s1) { return std::string(s1.rbegin(), s1.rend()); }

std::string Utils::replaceChar(std::string_view str, int id, std::string_view ch) {
    if (id < 0 || static_cast<std::size_t>(id) >= str.size()) return {};
    std::string out(str.substr(0, static_cast<std::size_t>(id)));
    out += ch;
    out += str.substr(static_cast<std::size_t>(id) + 1);
    return out;
}

bool Utils::arrayCompare(const std::vector<int>& a, const std::vector<int>& b) { return a == b; }

}  // namespace crowd
