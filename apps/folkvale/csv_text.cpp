/*
 * Formats values as CSV cells and joins them into a row, which carries no line end.
 */
#include "apps/folkvale/csv_text.hpp"

#include <fmt/format.h>

namespace folkvale {

std::string CsvText::row(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        out += cells[i];
    }
    return out;
}

std::string CsvText::fixed(double value, int decimals) {
    // Adding 0.0 turns -0.0 into 0.0, so no minus sign is left to print.
    return fmt::format("{:.{}f}", value + 0.0, decimals);
}

std::string CsvText::fixed(const std::optional<double>& value, int decimals) {
    return value ? fixed(*value, decimals) : std::string();
}

std::string CsvText::number(int value) { return value < 0 ? std::string() : std::to_string(value); }

}  // namespace folkvale
