/*
 * Writes rows through a buffered stream; an error while adding rows stays in the stream's state
 * until close reports it.
 */
#include "apps/folkvale/csv_file.hpp"

#include <cerrno>
#include <cstring>

#include "apps/folkvale/csv_text.hpp"

namespace folkvale {

bool CsvFile::open(const std::filesystem::path& file, const std::vector<std::string>& columns,
                   std::string& error) {
    file_ = file;
    rows_ = 0;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (out_) out_ << CsvText::row(columns) << '\n';
    if (!out_) {
        error = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
        out_.close();
        return false;
    }
    return true;
}

void CsvFile::add(const std::vector<std::string>& cells) {
    // Without an open file the row is dropped and not counted.
    if (!out_.is_open()) return;
    out_ << CsvText::row(cells) << '\n';
    ++rows_;
}

bool CsvFile::close(std::string& error) {
    if (!out_.is_open()) return true;
    // Rows may still sit in the buffer, so they are pushed out before the state is read.
    out_.flush();
    const bool good = static_cast<bool>(out_);
    out_.close();
    if (!good) error = "cannot write \"" + file_.string() + "\": " + std::strerror(errno);
    return good;
}

}  // namespace folkvale
