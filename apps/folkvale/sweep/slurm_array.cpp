/*
 * Writes the batch script that does each run of a plan as one Slurm array task, and hands it to
 * sbatch. script() puts values into the text without testing them, so check() has to pass first;
 * submit() passes on the file at scriptFile() and does not write it, so the script must be there
 * already. Text is quoted in two ways: for sbatch in the directive lines, and for the shell in the
 * command that starts the program.
 */
#include "apps/folkvale/sweep/slurm_array.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "apps/folkvale/sweep/child_process.hpp"

namespace folkvale {

namespace {

// Empty text passes, so options left unset are accepted by the checks that use this.
bool onlyOf(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

bool SlurmArray::check(std::string& error) const {
    if (!onlyOf(partition, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.,")) {
        error = "--partition: \"" + partition + "\" is not a partition name (letters, digits, _ - . ,)";
        return false;
    }
    if (!onlyOf(time, "0123456789:-")) {
        error = "--time: \"" + time + "\" is not a time limit (minutes, MM:SS, HH:MM:SS or D-HH:MM:SS)";
        return false;
    }
    for (const auto& [option, name] : {std::pair{"--account", &account}, std::pair{"--qos", &qos}})
        if (!onlyOf(*name, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.")) {
            error = std::string(option) + ": \"" + *name + "\" is not a Slurm name (letters, digits, _ - .)";
            return false;
        }
    // The first character that is no digit may only be the last one: "16G" finds it at 2, the end,
    // while "1.5G" finds it at 1 and fails. In "4000" none is found and npos, the largest value,
    // passes too. The test for empty comes first because front() and size() - 1 need a character.
    if (!mem.empty() && !(std::isdigit(static_cast<unsigned char>(mem.front())) &&
                          mem.find_first_not_of("0123456789") >= mem.size() - 1 &&
                          onlyOf(mem.substr(mem.size() - 1), "0123456789KMGTkmgt"))) {
        error = "--mem: \"" + mem + "\" is not an amount of memory (a whole number of megabytes, or "
                "one with K, M, G or T after it)";
        return false;
    }
    // What the script's lines carry; a line break would start a line of its own.
    const auto plain = [&](const std::string& what, const std::string& text) {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative and
        // count as control characters.
        if (std::none_of(text.begin(), text.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
            return true;
        error = what + ": \"" + text + "\" holds a line break or another control character, which "
                "cannot go into a Slurm script";
        return false;
    };
    if (!plain("--out", folder.string()) || !plain("the plan", plan.string()) ||
        !plain("the program", program.string()))
        return false;
    // Slurm takes a backslash in a file name as "no patterns", which would lose the task's
    // own log name.
    if (folder.string().find('\\') != std::string::npos) {
        error = "--out: \"" + folder.string() + "\" holds a backslash, which Slurm's log names do not take";
        return false;
    }
    for (const auto& f : settingFiles)
        if (!plain("--set-file", f)) return false;
    for (const auto& s : settings)
        if (!plain("--set", s)) return false;
    for (const auto& o : sbatchOptions) {
        if (!plain("--sbatch-option", o)) return false;
        // Without an equals sign find() gives npos and the whole option is the name. Cutting the
        // value off lets "--array=0-5" be caught below just as "--array" is.
        const std::string name = o.substr(0, o.find('='));
        if (name.size() < 3 || name.rfind("--", 0) != 0 ||
            !onlyOf(name.substr(2), "abcdefghijklmnopqrstuvwxyz0123456789-")) {
            error = "--sbatch-option: \"" + o + "\" is not a long sbatch option (--name or --name=value)";
            return false;
        }
        for (const char* own : {"--array", "--output", "--error", "--job-name", "--ntasks",
                                "--cpus-per-task", "--parsable", "--wrap"})
            if (name == own) {
                error = "--sbatch-option: \"" + o + "\": the sweep's script sets " + name + " itself";
                return false;
            }
    }
    // script() numbers the tasks from 0 to tasks - 1, a range that does not exist for none.
    if (tasks == 0) {
        error = "the plan has no runs";
        return false;
    }
    return true;
}

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string SlurmArray::quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Slurm expands % in log names, so one in the text is doubled: "100%" becomes "100%%". The pattern
// is added after the loop, unescaped, so that its own % signs still expand.
std::string SlurmArray::directiveQuoted(const std::string& text, const std::string& pattern) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
        if (c == '%') out += '%';
    }
    return out + pattern + "\"";
}

// Unlike directiveQuoted() this leaves % alone, so patterns in an option given by the user keep
// their meaning.
std::string SlurmArray::directiveArgument(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string SlurmArray::taskList(const std::vector<std::size_t>& list) {
    std::string out;
    for (auto t : list) out += (out.empty() ? "" : ",") + std::to_string(t);
    return out;
}

std::string SlurmArray::script() const {
    std::string s = "#!/bin/sh\n";
    s += "# A folkvale sweep: one array task per run of the plan.\n";
    for (const auto& note : notes) s += "# " + note + "\n";
    s += "#SBATCH --job-name=folkvale-sweep\n";
    // Both ends are included: 12 tasks give 0-11.
    s += fmt::format("#SBATCH --array=0-{}\n", tasks - 1);
    s += fmt::format("#SBATCH --ntasks=1\n#SBATCH --cpus-per-task={}\n", threads);
    s += "#SBATCH --output=" + directiveQuoted((folder / "logs").string() + "/", "slurm-%A_%a.out") + "\n";
    if (!partition.empty()) s += "#SBATCH --partition=" + partition + "\n";
    if (!time.empty()) s += "#SBATCH --time=" + time + "\n";
    if (!account.empty()) s += "#SBATCH --account=" + account + "\n";
    if (!qos.empty()) s += "#SBATCH --qos=" + qos + "\n";
    if (!mem.empty()) s += "#SBATCH --mem=" + mem + "\n";
    for (const auto& o : sbatchOptions) s += "#SBATCH " + directiveArgument(o) + "\n";
    // exec replaces the shell, so the program itself gets the signals sent to it and its exit
    // status is the task's. The task number stands in double quotes because it must expand when
    // the task runs; the paths are fixed now.
    s += "exec " + quoted(program.string()) + " sweep " + quoted(plan.string()) +
         " --task \"$SLURM_ARRAY_TASK_ID\" --threads " + std::to_string(threads) + " --out " +
         quoted(folder.string());
    // Files and settings each keep the order they were given in.
    for (const auto& f : settingFiles) s += " --set-file " + quoted(f);
    for (const auto& setting : settings) s += " --set " + quoted(setting);
    s += "\n";
    return s;
}

std::optional<std::string> SlurmArray::submit(const std::vector<std::size_t>& only,
                                              std::string& error) const {
    std::vector<std::string> argv = {"sbatch", "--parsable"};
    // An option on the command line wins over the script's own directive, so a few tasks can be
    // sent again with the same script: 0, 3 and 7 give --array=0,3,7. An empty list leaves the
    // script's full range.
    if (!only.empty()) argv.push_back("--array=" + taskList(only));
    argv.push_back(scriptFile().string());
    std::string output;
    auto status = ChildProcess::run(argv, output, error);
    if (!status) return std::nullopt;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    // Success without output is a failure too, as there would be no job id to return.
    if (*status != 0 || output.empty()) {
        error = "sbatch failed (exit status " + std::to_string(*status) + ")" +
                (output.empty() ? "" : ": " + output);
        return std::nullopt;
    }
    // --parsable prints "jobid" or "jobid;cluster".
    return output.substr(0, output.find(';'));
}

}  // namespace folkvale
