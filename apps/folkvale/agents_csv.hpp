#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/folkvale/agent_record.hpp"
#include "apps/folkvale/csv_file.hpp"

namespace folkvale {

// agents.csv (--agents SECONDS): one row per citizen per agents sample. Columns:
// game_time_s, id, x, y, z, life_state, chain_state, last_action, energy, connectedness,
// mood_x, mood_y, mood_z, genome (42 characters '0'/'1', bit 0 first).
class AgentsCsv {
  public:
    static std::vector<std::string> columns();
    static std::vector<std::string> cells(double gameTime, const AgentRecord& agent);

    bool open(const std::filesystem::path& file, std::string& error) {
        return file_.open(file, columns(), error);
    }
    void add(double gameTime, const std::vector<AgentRecord>& agents);
    bool close(std::string& error) { return file_.close(error); }

  private:
    CsvFile file_;
};

}  // namespace folkvale
