/*
 * Builds the sweep's two CSV tables. runsCsv() flattens the summaries through figures(), gathers
 * the union of their names as columns, then fills the rows by name, so summaries with different
 * figures can share a table. writeTimelines() streams the runs' own timeline rows into one file
 * behind cells that identify the run. Text from the plan and the figures' names go through cell()
 * for quoting, while timeline rows are copied as they stand.
 */
#include "apps/folkvale/sweep/sweep_tables.hpp"

#include <algorithm>
#include <fstream>

#include "apps/folkvale/text_file.hpp"

namespace folkvale {

namespace {

// Null becomes an empty cell and true/false become 1/0, so that a figure's column can be read as
// numbers. Text falls through to the quoted form.
std::string numberCell(const nlohmann::json& v) {
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_number()) return v.dump();
    return SweepTables::cell(SweepPlan::valueText(v));
}

// Must give the same cells in the same order as leadingHeader(). A run with one varied value of
// 40, seed 7 and replicate 0 gives "p003-seed7,40,7,0".
std::string leadingCells(const SweepRun& run) {
    std::string out = SweepTables::cell(run.id);
    for (const auto& v : run.values) out += "," + SweepTables::cell(SweepPlan::valueText(v));
    return out + "," + std::to_string(run.seed) + "," + std::to_string(run.replicate);
}

std::string leadingHeader(const SweepPlan& plan) {
    std::string out = "run";
    for (const auto& path : plan.varied) out += "," + SweepTables::cell(path);
    return out + ",seed,replicate";
}

}  // namespace

// Quotes inside the text are doubled, as CSV readers expect: a,"b" becomes "a,""b""".
std::string SweepTables::cell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

const char* SweepTables::stateName(RunRecord::State state) {
    switch (state) {
        case RunRecord::State::Complete: return "complete";
        case RunRecord::State::Failed: return "failed";
        case RunRecord::State::Interrupted: return "interrupted";
        case RunRecord::State::Missing: return "missing";
    }
    // Reached if the value is none of the enumerators.
    return "missing";
}

std::vector<std::pair<std::string, nlohmann::json>> SweepTables::figures(const nlohmann::json& summary) {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    // A missing figure is kept as null, so its column still exists and numberCell() leaves the
    // cell empty.
    out.emplace_back("frames", summary.value("frames", nlohmann::json()));
    out.emplace_back("game_seconds", summary.value("game_seconds", nlohmann::json()));
    const auto totals = summary.value("totals", nlohmann::json::object());
    // Single figures first, then the tables among them (the actions) cell by cell.
    for (const auto& [key, value] : totals.items())
        if (!value.is_object()) out.emplace_back(key, value);
    // Flattens one level: {"actions": {"eat": 4}, "links": {"open": 2}} gives action_eat = 4 and
    // links_open = 2.
    for (const auto& [key, value] : totals.items())
        if (value.is_object())
            for (const auto& [label, count] : value.items())
                out.emplace_back((key == "actions" ? "action_" : key + "_") + label, count);
    return out;
}

std::string SweepTables::runsCsv(const SweepPlan& plan, const std::vector<SweepResult>& results) {
    // The figures' columns: those of the first summary, then any new ones in order.
    std::vector<std::string> columns;
    // A first pass over all results fixes the columns, because a later summary may bring names the
    // first one lacks and the header is written before the rows.
    for (const auto& r : results)
        if (r.summary)
            for (const auto& [name, value] : figures(*r.summary))
                if (std::find(columns.begin(), columns.end(), name) == columns.end())
                    columns.push_back(name);
    std::string text = "run,point";
    for (const auto& path : plan.varied) text += "," + cell(path);
    text += ",seed,replicate,status,error";
    for (const auto& c : columns) text += "," + cell(c);
    text += "\n";
    for (const auto& r : results) {
        std::string row = cell(r.run->id) + "," + std::to_string(r.run->point);
        for (const auto& v : r.run->values) row += "," + cell(SweepPlan::valueText(v));
        row += "," + std::to_string(r.run->seed) + "," + std::to_string(r.run->replicate);
        row += std::string(",") + stateName(r.state) + "," + cell(r.error);
        std::vector<std::pair<std::string, nlohmann::json>> f;
        if (r.summary) f = figures(*r.summary);
        // Goes by the columns, not by the run's figures, so a run without a summary still gets one
        // empty cell per column and the rows keep the same width.
        for (const auto& c : columns) {
            auto it = std::find_if(f.begin(), f.end(), [&](const auto& p) { return p.first == c; });
            row += "," + (it == f.end() ? std::string() : numberCell(it->second));
        }
        text += row + "\n";
    }
    return text;
}

// Runs that are not complete are left out; with no complete run the file stays empty, without a
// header. The file is emptied on opening and written as the runs are read, so a false return can
// leave it holding the rows of earlier runs.
bool SweepTables::writeTimelines(const SweepPlan& plan, const std::vector<SweepResult>& results,
                                 const std::filesystem::path& folder, const std::filesystem::path& file,
                                 std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    std::string header;
    for (const auto& r : results) {
        if (r.state != RunRecord::State::Complete) continue;
        const auto timeline = RunRecord(folder, *r.run).reportFolder() / "timeline.csv";
        auto text = TextFile::read(timeline, error);
        if (!text) return false;
        const auto firstEnd = text->find('\n');
        const std::string own = text->substr(0, firstEnd);
        // The first complete run sets the columns. Later headers must match it character for
        // character, since rows are copied without being parsed and would otherwise land under the
        // wrong names.
        if (header.empty()) {
            header = own;
            out << leadingHeader(plan) << "," << header << "\n";
        } else if (own != header) {
            error = "\"" + timeline.string() + "\" has other columns than the first run's timeline";
            return false;
        }
        const std::string lead = leadingCells(*r.run);
        // A timeline without a line break is a header alone, so there are no rows to copy.
        std::size_t from = firstEnd == std::string::npos ? text->size() : firstEnd + 1;
        while (from < text->size()) {
            auto end = text->find('\n', from);
            // The last row may lack its line break; it is copied too and given one. Empty lines
            // are skipped.
            if (end == std::string::npos) end = text->size();
            if (end > from) out << lead << "," << text->substr(from, end - from) << "\n";
            from = end + 1;
        }
    }
    // Pushes out buffered rows, so a failed write shows in the stream's state before success is
    // reported.
    out.flush();
    if (!out) {
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    return true;
}

}  // namespace folkvale
