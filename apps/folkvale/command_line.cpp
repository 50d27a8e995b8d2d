/*
 * Turns the program's words into one command's work and an exit status. run registers the commands
 * with CLI11, bound to local option variables, parses once and then enters the branch of the
 * command that was parsed. simulate and view share addRunOptions, and simulateOptions uses it too,
 * to parse a simulate line without running it. Results go to out_, errors and warnings to err_,
 * and bad input is answered with kBadInput before a run starts.
 */
#include "apps/folkvale/command_line.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "apps/folkvale/anchor_check.hpp"
#include "apps/folkvale/command_help.hpp"
#include "apps/folkvale/population_export.hpp"
#include "apps/folkvale/population_validator.hpp"
#include "apps/folkvale/setting_options.hpp"
#include "apps/folkvale/settings_listing.hpp"
#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/sweep/sweep_command.hpp"
#include "apps/folkvale/view_options.hpp"
#include "apps/seed_option.hpp"
#include "platform/core/stop_request.hpp"
#include "crowd/population/population_limits.hpp"

namespace folkvale {

namespace {

// Checks on an option's text, made before CLI11 converts it, so the message says what the
// value should be.
// Every count and duration has a ceiling, so no option makes a run that never ends.
CLI::Validator wholeNumber(long long lowest, long long highest, const std::string& what) {
    // CLI11 takes an empty result as a pass and other text as the error to show. The limits and
    // the wording are captured by value because the validator outlives this call.
    return CLI::Validator(
        [lowest, highest, what](std::string& text) -> std::string {
            long long v = 0;
            // The whole text must be used up, so "12x" and "3.5" are no whole numbers. A run of
            // digits too long for long long still moves end past the last digit, which is how it
            // is told from text that is no number at all.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            const bool digits = !text.empty() && end == text.data() + text.size();
            // The ceiling is tested before the general message. For a window's width "9000" gives
            // "is more than 8192", while "150" and "wide" give "is not a whole number of pixels of
            // 200 or more".
            if (digits && (ec == std::errc::result_out_of_range || (ec == std::errc() && v > highest)))
                return "\"" + text + "\" is more than " + std::to_string(highest);
            if (!digits || ec != std::errc() || v < lowest) return "\"" + text + "\" is not " + what;
            return {};
        },
        "", "");
}

CLI::Validator positiveNumber(double highest, const std::string& what) {
    return CLI::Validator(
        [highest, what](std::string& text) -> std::string {
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            const bool parsed = !text.empty() && end == text.data() + text.size();
            // "1e999" does not fit a double and is reported as above the ceiling. Text with a
            // leading minus is kept out of this branch, so "-1e999" gets the message below.
            if (parsed && !text.starts_with('-') &&
                (ec == std::errc::result_out_of_range ||
                 (ec == std::errc() && std::isfinite(v) && v > highest)))
                return "\"" + text + "\" is more than " + fmt::format("{:g}", highest);
            // from_chars also reads "inf" and "nan", so isfinite is needed: a nan passes neither v
            // > highest nor v <= 0.0 and would otherwise be accepted. Zero is refused as well.
            if (!parsed || ec != std::errc() || !std::isfinite(v) || v <= 0.0)
                return "\"" + text + "\" is not " + what;
            return {};
        },
        "", "");
}

// The help texts of --width and --height and their error messages spell out 200 and 8192, so they
// have to change along with these two.
constexpr long long kSmallestWindow = 200;
constexpr long long kLargestWindow = 8192;
constexpr double kMostMinutes = SimulateOptions::kMostMinutes;
constexpr double kMostSampleEvery = SimulateOptions::kMostSampleEvery;
constexpr long long kMostFrames = 10'000'000;   // about two days at 60 frames a second
constexpr long long kMostThreads = 1024;

// The options of a run, shared by simulate and view.
void addRunOptions(CLI::App& command, SimulateOptions& sim) {
    // CLI11 holds references to the fields bound here and writes to them while parsing, so sim
    // must live until the parse is over. capture_default_str copies the value a field has now,
    // which puts the defaults of SimulateOptions into the help.
    command.add_option("--scene", sim.scene, "Scene name (assets/scenes) or scene file")
        ->type_name("NAME|FILE")
        ->capture_default_str();
    command
        .add_option("--population", sim.population, "Population file to use instead of the scene's")
        ->type_name("FILE");
    // Help text and check use the same limit from the crowd's population code, so the two cannot
    // drift apart.
    command
        .add_option("--citizens", sim.citizens,
                    fmt::format("Number of citizens, 0 to {} (overrides the quantity)",
                                crowd::PopulationLimits::kMaxQuantity))
        ->type_name("N")
        ->check(wholeNumber(0, crowd::PopulationLimits::kMaxQuantity, "a whole number of 0 or more"));
    command
        .add_option("--minutes", sim.minutes,
                    fmt::format("Game time to simulate, in minutes (above 0, at most {:g})", kMostMinutes))
        ->type_name("M")
        ->capture_default_str()
        ->check(positiveNumber(kMostMinutes, "a number of minutes above 0"));
    // wholeNumber would not do here: its long long ends at 2^63-1, while a seed may go up to
    // 2^64-1.
    command.add_option("--seed", sim.seed, "Seed of the random generator (0 to 2^64-1)")
        ->type_name("S")
        ->capture_default_str()
        ->check(apps::seedNumber());
    command.add_option("--report", sim.report, "Report folder (default out/<scene>-seed<S>)")
        ->type_name("DIR");
    command
        .add_option("--sample-every", sim.sampleEvery,
                    fmt::format("Seconds of game time between samples (above 0, at most {:g})",
                                kMostSampleEvery))
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(positiveNumber(kMostSampleEvery, "a number of seconds above 0"));
    command
        .add_option("--agents", sim.agentsEvery,
                    fmt::format("Write agents.csv: every citizen every SECONDS of game time (above "
                                "0, at most {:g})",
                                kMostSampleEvery))
        ->type_name("SECONDS")
        ->check(positiveNumber(kMostSampleEvery, "a number of seconds above 0"));
    // The {false} is the value the flag stores: --no-events sets sim.events to false, and without
    // the flag the field keeps its starting value.
    command.add_flag("--no-events{false}", sim.events, "Do not write events.csv");
    command.add_flag("--quiet", sim.quiet, "No progress and no summary on standard output");
    command.add_flag("--spawn-at-once", sim.spawnAtOnce,
                     "Create the whole starting population at the first frame (default: one "
                     "citizen every 0.05 s of game time)");
    command
        .add_option("--threads", sim.threads,
                    fmt::format("Threads the engine uses, 1 to {} (default: the cores the process may use)",
                                kMostThreads))
        ->type_name("N")
        ->check(wholeNumber(1, kMostThreads, "a whole number of 1 or more"));
    SettingOptions::add(command, sim.settings, sim.settingFiles);
}

}  // namespace

bool CommandLine::simulateOptions(const std::vector<std::string>& words, SimulateOptions& options,
                                  std::string& error) {
    // Parsed as the program parses `folkvale simulate WORDS`, so the messages are its own.
    CLI::App app{"folkvale", "folkvale"};
    auto* simulate = app.add_subcommand("simulate");
    // Parsed into a fresh struct, so a refused line leaves the caller's options untouched and an
    // accepted one starts from the defaults, not from what options held before.
    SimulateOptions parsed;
    addRunOptions(*simulate, parsed);
    std::vector<std::string> args = {"folkvale", "simulate"};
    args.insert(args.end(), words.begin(), words.end());
    // CLI11 takes the words last first and without the program's name, which rend() - 1 leaves
    // out. The words "--seed 7" arrive as "7", "--seed", "simulate".
    std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // mistake needs args in their normal order with both names in front, because it skips the
        // first word and waits for the command's name. A --help among the words ends up here too,
        // since CLI11 signals it with an exception derived from ParseError.
        error = CommandHelp::mistake(app, simulate, args).value_or(e.what());
        return false;
    }
    // The caller's commandLine is the one field that survives. It has to be moved across before
    // the next line overwrites options.
    parsed.commandLine = std::move(options.commandLine);
    options = std::move(parsed);
    return true;
}

CommandLine::CommandLine(std::ostream& out, std::ostream& err, bool outIsTerminal)
    : out_(out), err_(err), terminal_(outIsTerminal) {}

int CommandLine::run(const std::vector<std::string>& args) {
    CLI::App app{"folkvale: runs a crowd scene headless and reports on it", "folkvale"};
    app.set_version_flag("--version", CommandHelp::version());
    // A line without a command must parse, so that it reaches the message at the end of this
    // method; more than one command is refused.
    app.require_subcommand(0, 1);
    app.footer(CommandHelp::kProgramFooter);

    SimulateOptions sim;
    sim.commandLine = args;
    auto* simulate = app.add_subcommand(
        "simulate", "Run a scene headless, show progress, write a report folder");
    addRunOptions(*simulate, sim);

    // simulate and view are both registered before it is known which one was typed, so each binds
    // to a struct of its own and both receive the raw words.
    ViewOptions view;
    view.run.commandLine = args;
    auto* viewCmd = app.add_subcommand(
        "view", "Watch a scene's run live in a window (the same run and report as simulate)");
    addRunOptions(*viewCmd, view.run);
    viewCmd->add_option("--width", view.width, "Window width in pixels (200 to 8192)")
        ->type_name("PIXELS")
        ->capture_default_str()
        ->check(wholeNumber(kSmallestWindow, kLargestWindow, "a whole number of pixels of 200 or more"));
    viewCmd->add_option("--height", view.height, "Window height in pixels (200 to 8192)")
        ->type_name("PIXELS")
        ->capture_default_str()
        ->check(wholeNumber(kSmallestWindow, kLargestWindow, "a whole number of pixels of 200 or more"));
    auto* frames = viewCmd
                       ->add_option("--frames", view.frames,
                                    fmt::format("Frames to draw before the window closes by itself "
                                                "(1 to {})",
                                                kMostFrames))
                       ->type_name("N")
                       ->check(wholeNumber(1, kMostFrames, "a whole number of 1 or more"));
    // needs makes the parser refuse --screenshot when --frames is not given.
    viewCmd->add_option("--screenshot", view.screenshot, "Save the last frame drawn as PNG")
        ->type_name("FILE")
        ->needs(frames);
    viewCmd->add_option("--camera", view.camera, "How the camera starts: top (above the town) or orbit")
        ->type_name("top|orbit")
        ->capture_default_str()
        ->check(CLI::IsMember({"top", "orbit"}).description(""));
    viewCmd
        ->add_option("--zoom", view.zoom,
                     fmt::format("How much closer the camera starts than the whole town in view "
                                 "(above 0, up to {:g})",
                                 ViewOptions::kMostZoom))
        ->type_name("FACTOR")
        ->capture_default_str()
        ->check(positiveNumber(ViewOptions::kMostZoom, "a number above 0"));
    // The ceiling is the largest int, the type in which a citizen's id is kept.
    viewCmd
        ->add_option("--citizen", view.citizen,
                     "Choose the citizen of this number as soon as it is there (its panel opens)")
        ->type_name("ID")
        ->check(wholeNumber(0, std::numeric_limits<int>::max(), "a whole number of 0 or more"));

    std::string exportScene = "Town";
    // Stays without a value unless --out is given, so the exporter can tell a chosen file from the
    // default one.
    std::optional<std::string> exportOut;
    auto* exportCmd =
        app.add_subcommand("export", "Write the scene's population settings as a population file");
    exportCmd->add_option("--scene", exportScene, "Scene name (assets/scenes) or scene file")
        ->type_name("NAME|FILE")
        ->capture_default_str();
    exportCmd
        ->add_option("--out", exportOut,
                     "File to write (default out/<scene>-population.xml); its folder must exist")
        ->type_name("FILE");

    std::string validateFile;
    auto* validate = app.add_subcommand(
        "validate", "Check a population file: everything the loader would reject or skip");
    validate->add_option("FILE", validateFile, "Population file")->required();
    std::string validateScene;
    validate->add_option("--scene", validateScene,
                         "Scene name (assets/scenes) or scene file whose walkable mesh every "
                         "anchor must stand on");

    std::string settingsScene = "Town";
    bool settingsJson = false;
    auto* settingsCmd = app.add_subcommand(
        "settings", "List every setting --set reaches: its type, value in the files, range and meaning");
    settingsCmd->add_option("--scene", settingsScene, "Scene name (assets/scenes) or scene file")
        ->type_name("NAME|FILE")
        ->capture_default_str();
    settingsCmd->add_flag("--json", settingsJson, "As JSON: a list of {path, type, value, in_files, lowest, highest, meaning}");
    settingsCmd->footer(CommandHelp::kSettingsFooter);

    // Receives app so that its own command takes part in the parse, and so has to be made before
    // it. Whether it was chosen is asked through parsed() further down.
    SweepCommand sweep(app);
    simulate->footer(CommandHelp::kSimulateFooter);
    viewCmd->footer(CommandHelp::kViewFooter);
    exportCmd->footer(CommandHelp::kExportFooter);
    validate->footer(CommandHelp::kValidateFooter);

    // CLI11 wants the arguments after the program's name, last first.
    std::vector<std::string> reversed;
    // Counting down to 2 leaves out args[0]. With an empty args the loop does not start, so the
    // unsigned index cannot wrap.
    for (std::size_t i = args.size(); i > 1; --i) reversed.push_back(args[i - 1]);
    // The order of the handlers matters. CallForHelp and CallForVersion derive from ParseError, so
    // a ParseError handler placed first would catch them and answer --help with kBadInput.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        const CLI::App* shown = &app;
        // An empty filter returns every registered command, and parsed() then picks out the one
        // that was typed. If there is none, the program's own help is shown.
        for (auto* sub : app.get_subcommands({}))
            if (sub->parsed()) shown = sub;
        // "Usage: folkvale simulate [OPTIONS]", not the bare command's name.
        out_ << (shown == &app ? app.help() : shown->help("folkvale"));
        return kOk;
    } catch (const CLI::CallForVersion&) {
        out_ << CommandHelp::version() << "\n";
        return kOk;
    } catch (const CLI::ParseError& e) {
        const CLI::App* command = nullptr;
        for (auto* sub : app.get_subcommands({}))
            if (sub->parsed()) command = sub;
        const std::string where = command ? "folkvale " + command->get_name() : "folkvale";
        // For "folkvale simulat" no command was parsed, so the line starts with "folkvale: ", goes
        // on with mistake's text about "simulat" and ends with "(see folkvale --help)". CLI11's
        // own text is used only when mistake finds nothing to say.
        err_ << where << ": " << CommandHelp::mistake(app, command, args).value_or(e.what()) << " (see "
             << where << " --help)\n";
        return kBadInput;
    }

    std::string error;
    // At most one command has been parsed, so the order of the branches below does not affect
    // which one runs.
    if (simulate->parsed()) {
        Simulation simulation(sim, out_, terminal_);
        // The two steps separate the statuses: what prepare refuses is bad input, while a failure
        // in run means that the job itself did not succeed.
        if (!simulation.prepare(error)) {
            err_ << "folkvale simulate: " << error << "\n";
            return kBadInput;
        }
        // Warnings do not stop the run. They go to the error stream and so stay out of the output
        // that --quiet silences.
        for (const auto& warning : simulation.warnings())
            err_ << "folkvale simulate: warning: " << warning << "\n";
        if (!simulation.run(error)) {
            err_ << "folkvale simulate: " << error << "\n";
            return kFailed;
        }
        // Zero means that no signal came. Otherwise its number is added to kInterrupted, so SIGINT
        // and SIGTERM give different statuses.
        if (const int signal = simulation.interruptedBy()) {
            err_ << "folkvale simulate: " << simulation.interruptionText() << "\n";
            return kInterrupted + signal;
        }
        return kOk;
    }
    if (viewCmd->parsed()) {
        // The runner is an optional callable. It is tested before a Simulation is made, so without
        // one nothing is loaded or prepared.
        if (!viewRunner_) {
            err_ << "folkvale view: " << kNoWindow << "\n";
            return kBadInput;
        }
        Simulation simulation(view.run, out_, terminal_);
        simulation.setCommand("view");
        if (!simulation.prepare(error)) {
            err_ << "folkvale view: " << error << "\n";
            return kBadInput;
        }
        for (const auto& warning : simulation.warnings())
            err_ << "folkvale view: warning: " << warning << "\n";
        // The runner drives the prepared simulation and settles the exit status itself. It is
        // returned unchanged, and error is printed for every status other than kOk.
        const int status = viewRunner_(simulation, view, error);
        if (status != kOk) err_ << "folkvale view: " << error << "\n";
        return status;
    }
    if (sweep.parsed()) return sweep.run(out_, err_, terminal_);
    if (settingsCmd->parsed()) {
        const auto listing = SettingsListing::of(settingsScene, error);
        if (!listing) {
            err_ << "folkvale settings: " << error << "\n";
            return kBadInput;
        }
        // dump ends without a line break, so one is added to the JSON; the text form is printed as
        // it comes.
        out_ << (settingsJson ? SettingsListing::json(*listing).dump(2) + "\n" : SettingsListing::text(*listing));
        return kOk;
    }
    if (exportCmd->parsed()) {
        PopulationExport exporter(exportScene, exportOut);
        const auto status = exporter.run(out_, error);
        if (status != PopulationExport::Status::Written)
            err_ << "folkvale export: " << error << "\n";
        return status == PopulationExport::Status::Written    ? kOk
               : status == PopulationExport::Status::BadInput ? kBadInput
                                                              : kFailed;
    }
    if (validate->parsed()) {
        PopulationValidator validator;
        // False means that the check could not be made at all. Problems found in the file are kept
        // in the validator and come out through report and clean below.
        if (!validator.checkFile(validateFile, error)) {
            err_ << "folkvale validate: " << error << "\n";
            return kBadInput;
        }
        // Without --scene the anchors are not compared with a mesh, and no scene is loaded.
        if (!validateScene.empty()) {
            const auto scene = SceneChoice::resolve(validateScene, error);
            if (!scene) {
                err_ << "folkvale validate: --scene: " << error << "\n";
                return kBadInput;
            }
            // The AnchorCheck is a temporary: its world lives for this one call, and the crowd's
            // class-wide state is reset again at the end of the statement.
            validator.checkAnchorsOn(AnchorCheck(scene->description()));
        }
        // Comes after both checks, so one report covers the file and the anchors. It is printed
        // whether or not there are problems; only the status tells the two outcomes apart.
        for (const auto& line : validator.report(validateFile)) out_ << line << "\n";
        return validator.clean() ? kOk : kBadInput;
    }
    err_ << "folkvale: no command given; " << CommandHelp::kCommands << " (see folkvale --help)\n";
    return kBadInput;
}

}  // namespace folkvale
