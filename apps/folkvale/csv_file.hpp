#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace folkvale {

// A CSV file written row by row while a run goes on (events, agents): the header when it
// is opened, then rows; close tells whether everything reached the disk.
class CsvFile {
  public:
    // False (and why in error) when the file cannot be made.
    bool open(const std::filesystem::path& file, const std::vector<std::string>& columns,
              std::string& error);
    void add(const std::vector<std::string>& cells);
    // False (and why in error) when a row could not be written.
    bool close(std::string& error);
    bool isOpen() const { return out_.is_open(); }
    std::int64_t rows() const { return rows_; }

  private:
    std::filesystem::path file_;
    std::ofstream out_;
    std::int64_t rows_ = 0;
};

}  // namespace folkvale
