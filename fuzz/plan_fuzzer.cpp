// libFuzzer target: a sweep plan (JSON when the input starts with '{', otherwise TOML), read and
// checked as `folkvale sweep` reads it; of a plan it takes, the runs, the settings each run
// gets as --set lines (which must read back as settings) and their table cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/folkvale/sweep/sweep_plan.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/settings_override.hpp"

namespace {
// Runs listed of a plan; bigger ones are read and counted only.
constexpr std::size_t kMostRunsListed = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto document = platform::DataFile::parse(text, text.empty() || text[0] != '{', "plan", error);
    if (!document) return 0;
    auto plan = folkvale::SweepPlan::fromJson(*document, "plan", error);
    if (!plan) return 0;
    const std::size_t runs = plan->points.size() * plan->seeds.size() * static_cast<std::size_t>(plan->replicates);
    if (runs == 0 || runs > 1000000) std::abort();  // the plan's own cap
    if (runs > kMostRunsListed) return 0;
    for (const auto& run : plan->runs()) {
        for (const auto& line : plan->settingsFor(run))
            if (!platform::SettingsOverride::parse(line, error)) return 0;
        for (const auto& v : run.values) (void)folkvale::SweepPlan::valueText(v);
        (void)plan->citizensFor(run);
    }
    return 0;
}
