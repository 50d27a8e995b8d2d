#include "apps/folkvale/run_summary.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "apps/folkvale/text_file.hpp"
#include "platform/core/stop_request.hpp"

namespace folkvale {

namespace {

template <class F>
int extreme(const std::vector<PopulationSample>& samples, F value, bool highest) {
    if (samples.empty()) return 0;
    int out = value(samples.front());
    for (const auto& s : samples) out = highest ? std::max(out, value(s)) : std::min(out, value(s));
    return out;
}

std::array<int, kActionLabels.size()> actionTotals(const std::vector<PopulationSample>& samples) {
    std::array<int, kActionLabels.size()> totals{};
    for (const auto& s : samples)
        for (std::size_t i = 0; i < totals.size(); ++i) totals[i] += s.actions[i];
    return totals;
}

}  // namespace

double RunSummary::simSecondsPerWallSecond() const {
    return wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}

nlohmann::json RunSummary::toJson() const {
    using nlohmann::json;
    json opts = {{"scene", options.scene},
                 {"population", options.population ? json(*options.population) : json(nullptr)},
                 {"citizens", options.citizens ? json(*options.citizens) : json(nullptr)},
                 {"minutes", options.minutes},
                 {"seed", options.seed},
                 {"report", reportFolder},
                 {"sample_every", options.sampleEvery},
                 {"quiet", options.quiet},
                 {"spawn_at_once", options.spawnAtOnce}};
    const PopulationSample last = samples.empty() ? PopulationSample{} : samples.back();
    json actions = json::object();
    const auto totals = actionTotals(samples);
    for (std::size_t i = 0; i < totals.size(); ++i)
        actions[std::string(kActionLabels[i])] = totals[i];
    json totalsJson = {
        {"samples", samples.size()},
        {"citizens_created", citizensCreated},
        {"citizens_alive_at_end", last.citizensAlive},
        {"citizens_alive_lowest", extreme(
                                      samples, [](auto& s) { return s.citizensAlive; }, false)},
        {"citizens_alive_highest", extreme(
                                       samples, [](auto& s) { return s.citizensAlive; }, true)},
        {"zombies_at_end", last.zombies},
        {"zombies_highest", extreme(
                                samples, [](auto& s) { return s.zombies; }, true)},
        {"rebirths", last.rebirths},
        {"links_in_progress_highest",
         extreme(
             samples, [](auto& s) { return s.linksInProgress; }, true)},
        {"actions", actions},
        {"shannon_at_end", last.shannon + 0.0},
        {"evenness_at_end", last.evenness + 0.0},
        {"worker_stock_at_end", last.workerStock}};
    return json{{"program", std::string("folkvale ") + FOLKVALE_VERSION},
                {"options", opts},
                {"scene", {{"name", sceneName}, {"file", sceneFile}}},
                {"population", {{"file", populationFile}, {"quantity", populationQuantity}}},
                {"frames", frames},
                {"game_seconds", gameSeconds},
                {"interrupted", interruptedBy != 0},
                {"interrupted_by", interruptedBy != 0
                                       ? json(platform::StopRequest::name(interruptedBy))
                                       : json(nullptr)},
                {"totals", totalsJson},
                {"measured",
                 {{"wall_seconds", wallSeconds},
                  {"sim_seconds_per_wall_second", simSecondsPerWallSecond()},
                  {"peak_memory_bytes", peakMemoryBytes}}}};
}

std::string RunSummary::table() const {
    const PopulationSample last = samples.empty() ? PopulationSample{} : samples.back();
    std::string out;
    out += fmt::format("folkvale {}: {} (seed {}), {:.1f} min of game time in {} frames\n", command,
                       sceneName, options.seed, gameSeconds / 60.0, frames);
    out += fmt::format("  {:<22}{}\n", "population file",
                       populationFile.empty() ? "(none)" : populationFile);
    out += fmt::format("  {:<22}{} created, {} alive at the end (lowest {}, highest {})\n",
                       "citizens", citizensCreated, last.citizensAlive,
                       extreme(
                           samples, [](auto& s) { return s.citizensAlive; }, false),
                       extreme(
                           samples, [](auto& s) { return s.citizensAlive; }, true));
    out += fmt::format("  {:<22}{} at the end, {} at most; {} rebirths\n", "zombies", last.zombies,
                       extreme(
                           samples, [](auto& s) { return s.zombies; }, true),
                       last.rebirths);
    out += fmt::format("  {:<22}energy {:.2f} (lowest {:.2f}), connectedness {:.2f}\n",
                       "means at the end", last.energyMean, last.energyMin, last.connectednessMean);
    out += fmt::format("  {:<22}H {:.3f}, evenness {:.3f}\n", "diversity at the end",
                       last.shannon + 0.0, last.evenness + 0.0);
    out += fmt::format("  {:<22}{:.1f}\n", "worker stock left", last.workerStock);
    const auto totals = actionTotals(samples);
    std::string actions;
    for (std::size_t i = 0; i < totals.size(); ++i)
        if (totals[i] > 0)
            actions +=
                fmt::format("{}{} {}", actions.empty() ? "" : ", ", kActionLabels[i], totals[i]);
    out += fmt::format("  {:<22}{}\n", "actions", actions.empty() ? "none" : actions);
    out += fmt::format("  {:<22}{:.1f} s wall, {:.1f} sim s per wall s, peak memory {:.0f} MB\n",
                       "speed", wallSeconds, simSecondsPerWallSecond(),
                       static_cast<double>(peakMemoryBytes) / (1024.0 * 1024.0));
    out += fmt::format("  {:<22}{}\n", "report", reportFolder);
    return out;
}

bool RunSummary::write(const std::filesystem::path& file, std::string& error) const {
    return TextFile::write(file, toJson().dump(2) + "\n", error);
}

}  // namespace folkvale
