#pragma once

#include <optional>
#include <string>
#include <vector>

namespace folkvale {

// The cells of the report's CSV files, so that every file loads as it is into pandas, R and
// DuckDB: plain numbers with a decimal point, an empty cell for a missing value, one header.
class CsvText {
  public:
    // Cells joined by commas. No cell the report writes holds a comma or a quote.
    static std::string row(const std::vector<std::string>& cells);
    // Fixed decimals; a negative zero reads as 0.
    static std::string fixed(double value, int decimals);
    // Empty when there is no value.
    static std::string fixed(const std::optional<double>& value, int decimals);
    // A registration number or index; empty when there is none (below 0).
    static std::string number(int value);
};

}  // namespace folkvale
