/*
 * Tells from the files a run left behind whether its report can be kept. state() looks at the
 * failure note first, then compares the options recorded in summary.json and params.json with the
 * ones asked for, and last checks how much game time was covered. Nothing is cached, so
 * markFailed() and clearFailed() show in the next call of state().
 */
#include "apps/folkvale/sweep/run_record.hpp"

#include "apps/folkvale/text_file.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/settings_overrides.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

// A file cut short by a run that was stopped does not parse: the run is not complete.
std::optional<nlohmann::json> readJson(const fs::path& file) {
    std::string ignored;
    return platform::DataFile::read(file, ignored);
}

// The settings as params.json's "given" records them.
std::optional<nlohmann::json> givenSettings(const SimulateOptions& options) {
    // A setting that cannot be read gives nullopt, which equals no recorded "given", so state()
    // then reports the run as Missing.
    platform::SettingsOverrides settings;
    std::string ignored;
    for (const auto& f : options.settingFiles)
        if (!settings.addFile(f, ignored)) return std::nullopt;
    for (const auto& s : options.settings)
        if (!settings.add(s, ignored)) return std::nullopt;
    nlohmann::json given = nlohmann::json::object();
    // A path listed twice keeps its later value.
    for (const auto& s : settings.list()) given[s.path()] = s.value;
    return given;
}

constexpr double kSlack = 1e-6;  // the float frame step does not add up exactly

// Why a report of the run's options covers less than the whole run, if it does.
std::optional<std::string> cutShort(const nlohmann::json& summary, const SimulateOptions& options) {
    const auto seconds = summary.value("game_seconds", nlohmann::json());
    const double ran = seconds.is_number() ? seconds.get<double>() : 0.0;
    // A summary that does not say whether it was interrupted counts as interrupted.
    if (summary.value("interrupted", true)) {
        const auto by = summary.value("interrupted_by", nlohmann::json());
        return "interrupted by " + (by.is_string() ? by.get<std::string>() : std::string("a signal")) +
               " at " + seconds.dump() + " s of game time";
    }
    // With 2 minutes asked for, 119.9999995 s passes as the whole 120 s, while 119.98 s is
    // reported as short. A missing game_seconds counts as 0 s.
    if (ran < options.minutes * 60.0 - kSlack)
        return "ran " + seconds.dump() + " of " + nlohmann::json(options.minutes * 60.0).dump() +
               " s of game time";
    return std::nullopt;
}

}  // namespace

RunRecord::RunRecord(fs::path sweepFolder, const SweepRun& run)
    : folder_(std::move(sweepFolder)), id_(run.id) {}

fs::path RunRecord::reportFolder() const { return folder_ / "runs" / id_; }
fs::path RunRecord::logFile() const { return folder_ / "logs" / (id_ + ".txt"); }
fs::path RunRecord::failedFile() const { return folder_ / "logs" / (id_ + ".failed"); }

RunRecord::State RunRecord::state(const SimulateOptions& options, std::string* failure) const {
    // A run that failed may have left a summary (the files written before it failed).
    std::string ignored;
    // The note alone decides, whatever the summary says, so clearFailed() must remove it before a
    // rerun can count as complete.
    if (auto why = TextFile::read(failedFile(), ignored)) {
        if (failure) *failure = *why;
        return State::Failed;
    }
    const auto summary = readJson(reportFolder() / "summary.json");
    const auto params = readJson(reportFolder() / "params.json");
    if (summary && params && summary->contains("options") && params->contains("given")) {
        const auto& o = (*summary)["options"];
        // An option not set becomes JSON null, which matches both a recorded null and a key the
        // summary lacks.
        const nlohmann::json citizens = options.citizens ? nlohmann::json(*options.citizens) : nullptr;
        const nlohmann::json population =
            options.population ? nlohmann::json(*options.population) : nullptr;
        // A number missing from the report reads as null and so matches no requested number.
        if (o.value("scene", "") == options.scene && o.value("seed", nlohmann::json()) == options.seed &&
            o.value("minutes", nlohmann::json()) == options.minutes &&
            o.value("sample_every", nlohmann::json()) == options.sampleEvery &&
            o.value("citizens", nlohmann::json()) == citizens &&
            o.value("population", nlohmann::json()) == population &&
            givenSettings(options) == (*params)["given"]) {
            if (const auto cut = cutShort(*summary, options)) {
                if (failure) *failure = *cut;
                return State::Interrupted;
            }
            return State::Complete;
        }
    }
    // Reached when a file is absent or does not parse, when a key is missing, and when the options
    // differ.
    return State::Missing;
}

std::optional<nlohmann::json> RunRecord::summary() const {
    return readJson(reportFolder() / "summary.json");
}

bool RunRecord::markFailed(const std::string& why, std::string& error) const {
    return TextFile::write(failedFile(), why, error);
}

void RunRecord::clearFailed() const {
    std::error_code ec;
    // With the error code given, a note that does not exist is no error and nothing is thrown.
    fs::remove(failedFile(), ec);
}

std::string RunRecord::lastLogLine() const {
    std::string ignored;
    auto text = TextFile::read(logFile(), ignored);
    if (!text) return {};
    std::string last;
    std::size_t from = 0;
    while (from < text->size()) {
        // Text after the last newline is a line too, so output cut off in the middle of a line
        // still counts.
        auto end = text->find('\n', from);
        if (end == std::string::npos) end = text->size();
        // A live progress line redraws itself with carriage returns.
        std::string line = text->substr(from, end - from);
        // Only what follows the last carriage return was left on screen: "10%\r50%\rdone" gives
        // "done".
        if (auto cr = line.rfind('\r'); cr != std::string::npos) line = line.substr(cr + 1);
        if (!line.empty()) last = line;
        from = end + 1;
    }
    return last;
}

}  // namespace folkvale
