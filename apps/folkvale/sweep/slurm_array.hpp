#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folkvale {

// A sweep as one Slurm job array: DIR/sweep.sbatch, one array task per run, each running
// `folkvale sweep PLAN --task $SLURM_ARRAY_TASK_ID --threads N --out DIR` with the sweep's own
// --set-file and --set. Slurm schedules; we only write the script and hand it to sbatch.
struct SlurmArray {
    std::filesystem::path program;
    std::filesystem::path plan;
    std::filesystem::path folder;
    std::size_t tasks = 0;
    unsigned threads = 1;   // the engine's threads of a task, and the cores it asks for
    std::string partition;  // empty: the cluster's default
    std::string time;       // empty: the partition's default
    std::vector<std::string> settingFiles;  // absolute
    std::vector<std::string> settings;      // OBJECT/COMPONENT.FIELD=VALUE

    // Partition names and time limits go into the script, so only their own characters
    // are allowed; no path or setting holds a line break or another control character
    // (a script line ends there). False (and why) otherwise.
    bool check(std::string& error) const;
    std::string script() const;
    std::filesystem::path scriptFile() const { return folder / "sweep.sbatch"; }
    // Submits the script (only the given tasks when there are any); the job id, or nullopt
    // and why.
    std::optional<std::string> submit(const std::vector<std::size_t>& only, std::string& error) const;
    // Text in single quotes for the shell.
    static std::string quoted(const std::string& text);
    // A file name as an #SBATCH line reads it: in double quotes, `%` doubled, then a Slurm
    // pattern of our own ("slurm-%A_%a.out") as it stands.
    static std::string directiveQuoted(const std::string& text, const std::string& pattern);
    // "1,4,7": tasks as sbatch's --array takes them.
    static std::string taskList(const std::vector<std::size_t>& tasks);
};

}  // namespace folkvale
