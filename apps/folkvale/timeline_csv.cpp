/*
 * Formats population samples as CSV text and writes it in one go. columns() and row() are parallel
 * lists matched by position alone, so a column added, moved or removed in one needs the same
 * change in the other. text() joins the header and the rows, and write() hands the result to
 * TextFile.
 */
#include "apps/folkvale/timeline_csv.hpp"

#include "apps/folkvale/csv_text.hpp"
#include "apps/folkvale/text_file.hpp"

namespace folkvale {

std::vector<std::string> TimelineCsv::columns() {
    std::vector<std::string> c = {
        "game_time_s", "citizens_alive",     "zombies", "rebirths", "energy_mean",
        "energy_min",  "connectedness_mean", "hungry",  "in_heat",  "links_in_progress"};
    // The names here do not depend on the samples, so an empty timeline has the same header as a
    // full one. SweepTables::writeTimelines() relies on equal headers when it joins runs.
    for (auto name : kChainStateNames) c.push_back("state_" + std::string(name));
    for (auto name : kActionNames) c.push_back("action_" + std::string(name));
    c.insert(c.end(), {"shannon", "evenness", "worker_stock"});
    c.insert(c.end(), {"interval_became_zombie", "interval_rebirths", "interval_links_started",
                       "interval_links_ended", "interval_matings", "interval_trades",
                       "interval_zombies_most"});
    return c;
}

std::string TimelineCsv::header() { return CsvText::row(columns()); }

std::string TimelineCsv::row(const PopulationSample& s) {
    using C = CsvText;
    std::vector<std::string> cells = {
        C::fixed(s.gameTime, 3),          std::to_string(s.citizensAlive),
        std::to_string(s.zombies),        std::to_string(s.rebirths),
        C::fixed(s.energyMean, 4),        C::fixed(s.energyMin, 4),
        C::fixed(s.connectednessMean, 4), std::to_string(s.hungry),
        std::to_string(s.inHeat),         std::to_string(s.linksInProgress)};
    // These counts must be as many, and in the same order, as kChainStateNames and kActionNames,
    // or the cells after them shift under other headings.
    for (int n : s.chainStates) cells.push_back(std::to_string(n));
    for (int n : s.actions) cells.push_back(std::to_string(n));
    cells.push_back(C::fixed(s.shannon, 6));
    cells.push_back(C::fixed(s.evenness, 6));
    cells.push_back(C::fixed(s.workerStock, 3));
    const IntervalCounts& i = s.interval;
    // Same order as the interval_ names in columns().
    for (int n : {i.becameZombie, i.rebirths, i.linksStarted, i.linksEnded, i.matings, i.trades,
                  i.zombiesMost})
        cells.push_back(std::to_string(n));
    return C::row(cells);
}

// The last row ends in a line break too; no samples gives the header line alone.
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
