#include "apps/folkvale/timeline_csv.hpp"

#include <fmt/format.h>

#include "apps/folkvale/text_file.hpp"

namespace folkvale {

namespace {

// Column names hold spaces (state titles) but never commas or quotes, so none is quoted.
std::string joined(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        out += cells[i];
    }
    return out;
}

// Fixed decimals; a negative zero (the Shannon index of an empty town is -0) reads as 0.
std::string fixed(double value, int decimals) {
    return fmt::format("{:.{}f}", value + 0.0, decimals);
}

}  // namespace

std::vector<std::string> TimelineCsv::columns() {
    std::vector<std::string> c = {
        "game_time_s", "citizens_alive",     "zombies", "rebirths", "energy_mean",
        "energy_min",  "connectedness_mean", "hungry",  "in_heat",  "links_in_progress"};
    for (auto title : kChainStateTitles) c.push_back("state_" + std::string(title));
    for (auto label : kActionLabels) c.push_back("action_" + std::string(label));
    c.insert(c.end(), {"shannon", "evenness", "worker_stock"});
    return c;
}

std::string TimelineCsv::header() { return joined(columns()); }

std::string TimelineCsv::row(const PopulationSample& s) {
    std::vector<std::string> cells = {
        fixed(s.gameTime, 3),          std::to_string(s.citizensAlive),
        std::to_string(s.zombies),     std::to_string(s.rebirths),
        fixed(s.energyMean, 4),        fixed(s.energyMin, 4),
        fixed(s.connectednessMean, 4), std::to_string(s.hungry),
        std::to_string(s.inHeat),      std::to_string(s.linksInProgress)};
    for (int n : s.chainStates) cells.push_back(std::to_string(n));
    for (int n : s.actions) cells.push_back(std::to_string(n));
    cells.push_back(fixed(s.shannon, 6));
    cells.push_back(fixed(s.evenness, 6));
    cells.push_back(fixed(s.workerStock, 3));
    return joined(cells);
}

std::string TimelineCsv::text(const std::vector<PopulationSample>& samples) {
    std::string out = header() + "\n";
    for (const auto& s : samples) out += row(s) + "\n";
    return out;
}

bool TimelineCsv::write(const std::filesystem::path& file,
                        const std::vector<PopulationSample>& samples, std::string& error) {
    return TextFile::write(file, text(samples), error);
}

}  // namespace folkvale
