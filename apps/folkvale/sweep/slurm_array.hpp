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
    std::string account;  // empty: the user's default
    std::string qos;      // empty: the association's default
    std::string mem;      // memory of a task, as sbatch's --mem takes it; empty: the default
    std::vector<std::string> sbatchOptions;  // more #SBATCH lines, each "--name[=value]"
    std::vector<std::string> notes;          // our own comment lines at the script's top

    // Partition, account and QOS names, time limits and memory go into the script, so only
    // their own characters are allowed; no path, setting or sbatch option holds a line break
    // or another control character (a script line ends there), and the options the script
    // sets itself (the array, the log, the cores) are not taken again. False (and why)
    // otherwise.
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
    // An sbatch option as an #SBATCH line reads it: in double quotes, as it stands.
    static std::string directiveArgument(const std::string& text);
    // "1,4,7": tasks as sbatch's --array takes them.
    static std::string taskList(const std::vector<std::size_t>& tasks);
};

}  // namespace folkvale
