/*
 * Turns a plan document into a checked list of runs, and each run into the options of one
 * simulation. read loads the file and passes it to fromJson, which refuses the first bad entry
 * with a reason and otherwise fills in the fixed settings, the varied paths and the points. runs
 * crosses points, seeds and replicates, and optionsFor gathers what one run needs through the
 * other lookups. Column i of every point, and of a run's values, belongs to varied[i]. The lookups
 * rely on the checks made in fromJson, so a plan built another way must keep the same rules.
 */
#include "apps/folkvale/sweep/sweep_plan.hpp"

#include <fmt/format.h>

#include <set>

#include "platform/core/data_file.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/settings_override.hpp"

namespace folkvale {

namespace {

// Caps the length of a seed range, the replicates and the grid's points on their own, and then the
// product of points, seeds and replicates.
constexpr std::size_t kMostRuns = 1000000;
constexpr double kMostMinutes = 10080;  // as simulate's --minutes

// The three option names are no settings paths and pass at once. For others an override with a
// null value is built just to have the path judged, and then dropped; values are not checked here.
bool checkPath(const std::string& path, std::string& error) {
    if (SweepPlan::isOption(path)) return true;
    return platform::SettingsOverride::make(path, nullptr, error).has_value();
}

bool readSeeds(const nlohmann::json& seeds, std::vector<std::uint64_t>& out, std::string& error) {
    auto seedOf = [&](const nlohmann::json& v, std::uint64_t& s) {
        // A number above the signed 64-bit maximum reads as negative here and is refused as well.
        // That keeps the s <= to loop below from wrapping round.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0) {
            error = "\"seeds\": " + v.dump() + " is not a whole number of 0 or more";
            return false;
        }
        s = v.get<std::uint64_t>();
        return true;
    };
    if (seeds.is_array()) {
        for (const auto& v : seeds) {
            std::uint64_t s = 0;
            if (!seedOf(v, s)) return false;
            out.push_back(s);
        }
    } else if (seeds.is_object() && seeds.contains("from") && seeds.contains("to")) {
        std::uint64_t from = 0, to = 0;
        if (!seedOf(seeds["from"], from) || !seedOf(seeds["to"], to)) return false;
        // Both ends are included, so 1 to 1000000 is a difference of 999999 and just fits. The
        // order of the tests matters: the unsigned subtraction would wrap if to were below from.
        if (to < from || to - from >= kMostRuns) {
            error = "\"seeds\": the range from " + std::to_string(from) + " to " +
                    std::to_string(to) + " is empty or too long";
            return false;
        }
        for (std::uint64_t s = from; s <= to; ++s) out.push_back(s);
    } else {
        error = "\"seeds\" must be a list of seeds or { from = A, to = B }";
        return false;
    }
    if (out.empty()) {
        error = "\"seeds\" names no seed";
        return false;
    }
    // Each seed has one run folder: a seed given twice would run twice into it at once.
    std::set<std::uint64_t> seen;
    for (const auto s : out)
        if (!seen.insert(s).second) {
            error = "\"seeds\": " + std::to_string(s) + " is listed twice (use replicates for more runs of a seed)";
            return false;
        }
    return true;
}

}  // namespace

// Strings come out bare and everything else as JSON text: "a b" loses its quotes, 0.5 stays 0.5.
// settingsFor uses dump instead, which keeps the quotes.
std::string SweepPlan::valueText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<SweepPlan> SweepPlan::read(const std::filesystem::path& file, std::string& error) {
    auto document = platform::DataFile::read(file, error);
    if (!document) return std::nullopt;
    auto plan = fromJson(*document, file, error);
    // Errors found in the entries get the file's name in front here; a failure to load the file
    // keeps DataFile's own message.
    if (!plan) error = "\"" + file.string() + "\": " + error;
    return plan;
}

// The checks build on each other: shapes first, then the points by whichever way the plan gives
// them, then the rules that need varied and points complete. On any failure the half-filled plan
// is dropped and error holds the reason.
std::optional<SweepPlan> SweepPlan::fromJson(const nlohmann::json& j, const std::filesystem::path& file,
                                             std::string& error) {
    SweepPlan plan;
    plan.file = file;
    if (!j.is_object()) {
        error = "a plan must be a table";
        return std::nullopt;
    }
    static const std::vector<std::string> known = {
        "scene", "population", "minutes", "sample_every", "seeds",  "replicates", "set",
        "grid",  "points",     "design",  "samples",      "ranges", "design_seed"};
    // Unknown keys are refused rather than skipped, so a misspelt entry cannot leave a default in
    // force unnoticed. A new entry must be added both to the list and to the message.
    for (const auto& [key, value] : j.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            error = "\"" + key + "\" is not an entry of a plan (they are scene, population, "
                    "minutes, sample_every, seeds, replicates, set, grid, points, design, "
                    "samples, ranges, design_seed)";
            return std::nullopt;
        }
    try {
        if (j.contains("scene")) plan.scene = j["scene"].get<std::string>();
        if (j.contains("population")) plan.population = j["population"].get<std::string>();
        if (j.contains("minutes")) plan.minutes = j["minutes"].get<double>();
        if (j.contains("sample_every")) plan.sampleEvery = j["sample_every"].get<double>();
    } catch (const nlohmann::json::exception&) {
        error = "scene and population are texts; minutes, sample_every and replicates numbers";
        return std::nullopt;
    }
    // minutes is tested when given, since it may be varied instead and is then checked point by
    // point further down. The negated form refuses NaN too.
    if ((j.contains("minutes") && !(plan.minutes > 0.0)) || !(plan.sampleEvery > 0.0)) {
        error = "\"minutes\" and \"sample_every\" must be above 0";
        return std::nullopt;
    }
    if (j.contains("replicates")) {
        std::string why;
        const auto r = platform::numberAs<int>(j["replicates"], 1, kMostRuns, why);
        if (!r) {
            error = "\"replicates\" must be 1 or more, a whole number at most " +
                    std::to_string(kMostRuns) + ": " + j["replicates"].dump();
            return std::nullopt;
        }
        plan.replicates = *r;
    }
    if (!j.contains("seeds")) {
        error = "\"seeds\" is missing";
        return std::nullopt;
    }
    if (!readSeeds(j["seeds"], plan.seeds, error)) return std::nullopt;

    if (j.contains("set")) {
        if (!j["set"].is_object()) {
            error = "\"set\" must be a table of PATH = VALUE";
            return std::nullopt;
        }
        for (const auto& [path, value] : j["set"].items()) {
            // Minutes and population have entries of their own at the top of a plan. Citizens has
            // none, so it is accepted here and citizensFor finds it in fixed.
            if (path == kMinutes || path == kPopulation) {
                error = "\"set\": give \"" + path + "\" as the plan's own entry";
                return std::nullopt;
            }
            if (!checkPath(path, error)) return std::nullopt;
            plan.fixed[path] = value;
        }
    }
    const int ways = int(j.contains("grid")) + int(j.contains("points")) + int(j.contains("design"));
    if (ways > 1) {
        error = "a plan has one of \"grid\", \"points\" or \"design\", not two";
        return std::nullopt;
    }
    if (!j.contains("design"))
        for (const char* key : {"samples", "ranges", "design_seed"})
            if (j.contains(key)) {
                error = std::string("\"") + key + "\" belongs to a design: add design = \"lhs\", \"sobol\" or \"random\"";
                return std::nullopt;
            }
    if (j.contains("design")) {
        plan.design = SweepDesign::fromJson(j, error);
        if (!plan.design) return std::nullopt;
        // varied takes the paths in the order of the design's ranges, which is also the column
        // order of the points it draws. Minutes and citizens may be ranged.
        for (const auto& range : plan.design->ranges) {
            if (!checkPath(range.path, error)) return std::nullopt;
            if (range.path == kPopulation) {
                error = "\"ranges\": \"population\" names files, which have no range";
                return std::nullopt;
            }
            plan.varied.push_back(range.path);
        }
        plan.points = plan.design->points();
    } else if (j.contains("grid")) {
        const auto& grid = j["grid"];
        if (!grid.is_object()) {
            error = "\"grid\" must be a table of PATH = [VALUE, ...]";
            return std::nullopt;
        }
        // The grid grows from one point without values, each path multiplying the points by its
        // number of values. With a = [1, 2] and b = [5, 6, 7] there are 2 points, then 6: (1, 5),
        // (1, 6), (1, 7), (2, 5) and so on, the last path changing fastest. An empty grid leaves
        // the single point.
        plan.points = {{}};
        for (const auto& [path, values] : grid.items()) {
            if (!checkPath(path, error)) return std::nullopt;
            if (!values.is_array() || values.empty()) {
                error = "\"grid\": \"" + path + "\" must be a list of one value or more";
                return std::nullopt;
            }
            plan.varied.push_back(path);
            std::vector<std::vector<nlohmann::json>> combined;
            for (const auto& point : plan.points)
                for (const auto& v : values) {
                    combined.push_back(point);
                    combined.back().push_back(v);
                }
            plan.points = std::move(combined);
            // Tested after each path, so an oversized grid stops before the next path multiplies
            // it further.
            if (plan.points.size() > kMostRuns) {
                error = "\"grid\" has too many points";
                return std::nullopt;
            }
        }
    } else if (j.contains("points")) {
        const auto& points = j["points"];
        if (!points.is_array() || points.empty()) {
            error = "\"points\" must be a list of tables of PATH = VALUE";
            return std::nullopt;
        }
        // Two passes: the first collects every path named by any point, in order of first
        // appearance, and the second demands all of them of each point. With {a} and {a, b}, the
        // first point is refused for lacking b.
        for (const auto& p : points) {
            if (!p.is_object()) {
                error = "\"points\": " + p.dump() + " is not a table of PATH = VALUE";
                return std::nullopt;
            }
            for (const auto& [path, value] : p.items())
                if (std::find(plan.varied.begin(), plan.varied.end(), path) == plan.varied.end()) {
                    if (!checkPath(path, error)) return std::nullopt;
                    plan.varied.push_back(path);
                }
        }
        for (const auto& p : points) {
            std::vector<nlohmann::json> values;
            for (const auto& path : plan.varied) {
                if (!p.contains(path)) {
                    error = "\"points\": " + p.dump() + " gives no value for \"" + path +
                            "\" (every point sets the same settings)";
                    return std::nullopt;
                }
                values.push_back(p[path]);
            }
            plan.points.push_back(std::move(values));
        }
    } else {
        // Nothing is varied: a single point without values, so that runs still gives one run per
        // seed and replicate.
        plan.points = {{}};
    }
    // A path in both places would be written twice by settingsFor, with two values for one
    // setting.
    for (const auto& path : plan.varied)
        if (plan.fixed.contains(path)) {
            error = "\"" + path + "\" is both set and varied";
            return std::nullopt;
        }
    // The upper bound also keeps the value within the int that citizensFor reads it as.
    auto citizensFit = [](const nlohmann::json& v) {
        return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 1000000;
    };
    if (plan.fixed.contains(kCitizens) && !citizensFit(plan.fixed[kCitizens])) {
        error = "\"citizens\" must be a whole number of 0 or more";
        return std::nullopt;
    }
    // Drawn points are held to this as well. A range of citizens with a fractional end gives
    // floating-point values, which fail even when they happen to be round, so both ends must be
    // written as whole numbers.
    for (std::size_t i = 0; i < plan.varied.size(); ++i)
        if (plan.varied[i] == kCitizens)
            for (const auto& point : plan.points)
                if (!citizensFit(point[i])) {
                    error = "\"citizens\": " + point[i].dump() + " is not a whole number of 0 or more";
                    return std::nullopt;
                }
    // Leaving minutes out is allowed when every point brings its own, as a varied path does.
    if (!j.contains("minutes") &&
        std::find(plan.varied.begin(), plan.varied.end(), kMinutes) == plan.varied.end()) {
        error = "\"minutes\" is missing";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < plan.varied.size(); ++i)
        for (const auto& point : plan.points) {
            const auto& v = point[i];
            if (plan.varied[i] == kMinutes &&
                (!v.is_number() || !(v.get<double>() > 0.0) || !(v.get<double>() <= kMostMinutes))) {
                error = "\"minutes\": " + v.dump() + " is not a number of minutes above 0, at most " +
                        fmt::format("{:g}", kMostMinutes);
                return std::nullopt;
            }
            if (plan.varied[i] == kPopulation && (!v.is_string() || v.get<std::string>().empty())) {
                error = "\"population\": " + v.dump() + " is not a population file's path";
                return std::nullopt;
            }
        }
    // Counted so that no product wraps round: each factor is at most the cap.
    std::size_t count = plan.points.size();
    // 100 points, 20 seeds and 5 replicates go 100, 2000, 10000. A count already over the cap is
    // caught before the first product: a sobol design of 100000 samples over 10 ranges has 1200000
    // points.
    for (const std::size_t factor : {plan.seeds.size(), static_cast<std::size_t>(plan.replicates)})
        if (count > kMostRuns || factor > kMostRuns || (count *= factor) > kMostRuns) {
            error = "the plan has more than a million runs";
            return std::nullopt;
        }
    return plan;
}

// The order is point, then seed, then replicate, and index is the place in that order. With 2
// seeds and 3 replicates, point 1 with the second seed and replicate 2 is run 1 x 6 + 1 x 3 + 2 =
// 11. It follows from the plan alone, so the same plan gives each run the same index and id;
// changing the nesting renumbers them.
std::vector<SweepRun> SweepPlan::runs() const {
    std::vector<SweepRun> out;
    for (std::size_t p = 0; p < points.size(); ++p)
        for (const auto seed : seeds)
            for (int r = 0; r < replicates; ++r) {
                SweepRun run;
                run.index = out.size();
                run.point = p;
                run.values = points[p];
                run.seed = seed;
                run.replicate = r;
                // Replicate 0 runs on the listed seed itself, and later ones are moved on by the
                // stride, so adding replicates leaves the first run of each seed as it was.
                run.engineSeed = seed + static_cast<std::uint64_t>(r) * kReplicateStride;
                // Point 7 with seed 42 is p007-seed42, and its replicate 2 is p007-seed42-r2. The
                // point is padded to three digits but not cut, so point 1234 is p1234. Ids are
                // distinct because readSeeds refuses a repeated seed.
                run.id = fmt::format("p{:03}-seed{}", p, seed) + (r > 0 ? fmt::format("-r{}", r) : "");
                out.push_back(std::move(run));
            }
    return out;
}

// Gives PATH=VALUE texts, the fixed settings before the varied ones. Values are written as JSON,
// so a string keeps its quotes. The option names are left out because optionsFor hands them over
// in fields of their own.
std::vector<std::string> SweepPlan::settingsFor(const SweepRun& run) const {
    std::vector<std::string> out;
    for (const auto& [path, value] : fixed.items())
        if (!isOption(path)) out.push_back(path + "=" + value.dump());
    for (std::size_t i = 0; i < varied.size(); ++i)
        if (!isOption(varied[i])) out.push_back(varied[i] + "=" + run.values[i].dump());
    return out;
}

// A varied value is looked for first, then a fixed one; fromJson lets a path be in one of the two.
// Without either the answer is nullopt, not 0, which is a valid count.
std::optional<int> SweepPlan::citizensFor(const SweepRun& run) const {
    for (std::size_t i = 0; i < varied.size(); ++i)
        if (varied[i] == kCitizens && run.values[i].is_number_integer()) return run.values[i].get<int>();
    if (fixed.contains(kCitizens) && fixed[kCitizens].is_number_integer())
        return fixed[kCitizens].get<int>();
    return std::nullopt;
}

// checkPath and settingsFor both go by this list. A name added here also needs a lookup and a line
// in optionsFor, or its value would pass the checks and then be left out of the run.
bool SweepPlan::isOption(const std::string& path) {
    return path == kCitizens || path == kMinutes || path == kPopulation;
}

// Does not look in fixed, since fromJson refuses minutes under "set". The same holds for
// populationFor.
double SweepPlan::minutesFor(const SweepRun& run) const {
    for (std::size_t i = 0; i < varied.size(); ++i)
        if (varied[i] == kMinutes && run.values[i].is_number()) return run.values[i].get<double>();
    return minutes;
}

std::optional<std::string> SweepPlan::populationFor(const SweepRun& run) const {
    for (std::size_t i = 0; i < varied.size(); ++i)
        if (varied[i] == kPopulation && run.values[i].is_string()) return run.values[i].get<std::string>();
    return population;
}

// Of extra, the setting files and settings are taken and its other fields are not read. Its
// settings come before the plan's own in the list. The seed passed on is engineSeed, which is what
// sets the replicates of one seed apart.
SimulateOptions SweepPlan::optionsFor(const SweepRun& run, const std::filesystem::path& report,
                                      const SimulateOptions& extra) const {
    SimulateOptions o;
    o.scene = scene;
    o.population = populationFor(run);
    o.citizens = citizensFor(run);
    o.minutes = minutesFor(run);
    o.seed = run.engineSeed;
    o.report = report.string();
    o.sampleEvery = sampleEvery;
    o.quiet = true;
    o.settingFiles = extra.settingFiles;
    o.settings = extra.settings;
    for (auto& s : settingsFor(run)) o.settings.push_back(std::move(s));
    return o;
}

}  // namespace folkvale
