#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/folkvale/csv_file.hpp"
#include "crowd/events/crowd_events.hpp"

namespace folkvale {

// events.csv: one row per event of the crowd's event stream, as it happens. Columns:
// game_time_s, frame, kind, citizen, other (registration numbers), worker (its place in
// the worker registry), x, y, z (where it happened), amount (what changed hands), detail.
class EventsCsv {
  public:
    static std::vector<std::string> columns();
    static std::vector<std::string> cells(const crowd::CrowdEvent& event);

    // Opens the file and listens to the stream until close.
    bool open(const std::filesystem::path& file, std::string& error);
    bool close(std::string& error);
    std::int64_t rows() const { return file_.rows(); }

  private:
    CsvFile file_;
    crowd::CrowdEvents::Subscription events_;
};

}  // namespace folkvale
