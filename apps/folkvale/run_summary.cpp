/*
 * Turns the figures gathered in a run into two forms: a JSON document for a file and a short table
 * for reading. Both take end-of-run values from the last sample, add up the per-interval counts
 * over all samples, and take the population extremes from a separate member. Nothing here changes
 * the summary, so its fields must be filled in before either form is asked for.
 */
#include "apps/folkvale/run_summary.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "apps/folkvale/build_info.hpp"
#include "apps/folkvale/text_file.hpp"
#include "platform/core/stop_request.hpp"

namespace folkvale {

namespace {

// Starts from 0, so no samples give 0 and a negative value would never be the result.
template <class F>
int highest(const std::vector<PopulationSample>& samples, F value) {
    int out = 0;
    for (const auto& s : samples) out = std::max(out, value(s));
    return out;
}

// Adds up a count that each sample holds for its own interval only. Samples with 2, 0 and 3 give
// 5; a running count passed in here would be counted several times over.
template <class F>
int total(const std::vector<PopulationSample>& samples, F value) {
    int out = 0;
    for (const auto& s : samples) out += value(s);
    return out;
}

nlohmann::json orNull(const std::optional<int>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

nlohmann::json orNull(const std::optional<double>& v) {
    // Adding 0.0 turns a negative zero into a plain 0, so the output does not show "-0.0". Other
    // values are unchanged.
    return v ? nlohmann::json(*v + 0.0) : nlohmann::json(nullptr);
}

std::string orDash(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }

std::string orDash(const std::optional<double>& v, int decimals) {
    // The same treatment of negative zero as in the JSON; otherwise it would print as "-0.00". The
    // number of decimals is passed in as a nested format argument.
    return v ? fmt::format("{:.{}f}", *v + 0.0, decimals) : "-";
}

// Adds the samples slot by slot. The position in the array is the action's identity, and the
// callers look up kActionNames with the same index, so the orders must agree.
std::array<int, kActionLabels.size()> actionTotals(const std::vector<PopulationSample>& samples) {
    std::array<int, kActionLabels.size()> totals{};
    for (const auto& s : samples)
        for (std::size_t i = 0; i < totals.size(); ++i) totals[i] += s.actions[i];
    return totals;
}

}  // namespace

double RunSummary::simSecondsPerWallSecond() const {
    // Gives 600 / 20 = 30 for ten game minutes run in 20 wall seconds, and 0 when no wall time was
    // measured, which avoids a division by zero.
    return wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}

nlohmann::json RunSummary::toJson() const {
    using nlohmann::json;
    // Options that were not given are written as null, so the keys are the same for every run.
    json opts = {{"scene", options.scene},
                 {"population", options.population ? json(*options.population) : json(nullptr)},
                 {"citizens", options.citizens ? json(*options.citizens) : json(nullptr)},
                 {"minutes", options.minutes},
                 {"seed", options.seed},
                 {"report", reportFolder},
                 {"sample_every", options.sampleEvery},
                 {"agents_every", options.agentsEvery ? json(*options.agentsEvery) : json(nullptr)},
                 {"events", options.events},
                 {"quiet", options.quiet},
                 {"spawn_at_once", options.spawnAtOnce}};
    // With no samples a default one stands in, because back() on an empty vector is undefined.
    const PopulationSample last = samples.empty() ? PopulationSample{} : samples.back();
    json actions = json::object();
    const auto totals = actionTotals(samples);
    // Every action gets a key here, including those with a total of 0; the table leaves the zeros
    // out.
    for (std::size_t i = 0; i < totals.size(); ++i)
        actions[std::string(kActionNames[i])] = totals[i];
    // Rebirths are read from the last sample alone, while links, matings and trades are summed
    // over the intervals. Mixing up the two kinds would give wrong totals.
    json totalsJson = {
        {"samples", samples.size()},
        {"citizens_created", citizensCreated},
        {"citizens_alive_at_end", last.citizensAlive},
        {"citizens_alive_lowest", orNull(extremes.aliveLowest)},
        {"citizens_alive_highest", orNull(extremes.aliveHighest)},
        {"zombies_at_end", last.zombies},
        {"zombies_highest", extremes.zombiesHighest},
        {"rebirths", last.rebirths},
        {"became_zombie", total(samples, [](auto& s) { return s.interval.becameZombie; })},
        {"links_started", total(samples, [](auto& s) { return s.interval.linksStarted; })},
        {"links_ended", total(samples, [](auto& s) { return s.interval.linksEnded; })},
        {"matings", total(samples, [](auto& s) { return s.interval.matings; })},
        {"trades", total(samples, [](auto& s) { return s.interval.trades; })},
        {"links_in_progress_highest", highest(samples, [](auto& s) { return s.linksInProgress; })},
        {"events", events},
        {"actions", actions},
        {"shannon_at_end", orNull(last.shannon)},
        {"evenness_at_end", orNull(last.evenness)},
        {"worker_stock_at_end", last.workerStock}};
    // Starts as an object so that a run without templates writes {} and not null.
    json templates = json::object();
    for (const auto& [path, digest] : provenance.templateSha256) templates[path] = digest;
    json provenanceJson = {
        {"version", BuildInfo::version()},
        {"git_commit", BuildInfo::gitCommit()},
        {"build_type", BuildInfo::buildType()},
        {"compiler", BuildInfo::compiler()},
        {"command_line", provenance.commandLine},
        {"sha256",
         {{"scene", provenance.sceneSha256},
          {"population", provenance.populationSha256.empty()
                             ? json(nullptr)
                             : json(provenance.populationSha256)},
          {"templates", templates}}}};
    // Wall time, speed, memory, start time, host and threads are kept together under "measured",
    // because they can differ between two runs of the same simulation. A comparison of results can
    // leave out that one key. An interruptedBy of 0 means the run was not interrupted, and the
    // name is then null.
    return json{{"program", std::string("folkvale ") + FOLKVALE_VERSION},
                {"provenance", provenanceJson},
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
                  {"peak_memory_bytes", peakMemoryBytes},
                  {"started_at", startedAt},
                  {"host", host},
                  {"threads", threads}}}};
}

std::string RunSummary::table() const {
    const PopulationSample last = samples.empty() ? PopulationSample{} : samples.back();
    std::string out;
    // Game time is held in seconds and shown in minutes: 600 gives "10.0 min".
    out += fmt::format("folkvale {}: {} (seed {}), {:.1f} min of game time in {} frames\n", command,
                       sceneName, options.seed, gameSeconds / 60.0, frames);
    // The label is padded to 22 columns, here and in the rows below, so that the values line up.
    out += fmt::format("  {:<22}{}\n", "population file",
                       populationFile.empty() ? "(none)" : populationFile);
    out += fmt::format("  {:<22}{} created, {} alive at the end (lowest {}, highest {})\n",
                       "citizens", citizensCreated, last.citizensAlive,
                       orDash(extremes.aliveLowest), orDash(extremes.aliveHighest));
    out += fmt::format("  {:<22}{} at the end, {} at most; {} rebirths\n", "zombies", last.zombies,
                       extremes.zombiesHighest, last.rebirths);
    out += fmt::format("  {:<22}{} started, {} matings, {} trades\n", "links",
                       total(samples, [](auto& s) { return s.interval.linksStarted; }),
                       total(samples, [](auto& s) { return s.interval.matings; }),
                       total(samples, [](auto& s) { return s.interval.trades; }));
    out += fmt::format("  {:<22}energy {} (lowest {}), connectedness {}\n", "means at the end",
                       orDash(last.energyMean, 2), orDash(last.energyMin, 2),
                       orDash(last.connectednessMean, 2));
    out += fmt::format("  {:<22}H {}, evenness {}\n", "diversity at the end",
                       orDash(last.shannon, 3), orDash(last.evenness, 3));
    out += fmt::format("  {:<22}{:.1f}\n", "worker stock left", last.workerStock);
    const auto totals = actionTotals(samples);
    std::string actions;
    // Only actions that happened are listed. The separator is written before each item except the
    // first, which is recognised by the text still being empty.
    for (std::size_t i = 0; i < totals.size(); ++i)
        if (totals[i] > 0)
            actions +=
                fmt::format("{}{} {}", actions.empty() ? "" : ", ", kActionNames[i], totals[i]);
    out += fmt::format("  {:<22}{}\n", "actions", actions.empty() ? "none" : actions);
    // Bytes are divided by 1024 * 1024, so 157286400 bytes are shown as 150 MB.
    out += fmt::format("  {:<22}{:.1f} s wall, {:.1f} sim s per wall s, peak memory {:.0f} MB\n",
                       "speed", wallSeconds, simSecondsPerWallSecond(),
                       static_cast<double>(peakMemoryBytes) / (1024.0 * 1024.0));
    out += fmt::format("  {:<22}{}\n", "report", reportFolder);
    return out;
}

bool RunSummary::write(const std::filesystem::path& file, std::string& error) const {
    // Invalid UTF-8, for example in a path or a command line argument, is replaced instead of
    // making dump throw and losing the summary.
    return TextFile::write(file, toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error);
}

}  // namespace folkvale
