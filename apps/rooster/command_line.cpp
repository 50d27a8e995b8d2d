/*
 * Turns the rooster program's arguments into one game run and an exit status. run() declares the
 * options, parses them into a PlayOptions and hands that to check(), which refuses combinations
 * and paths that single options cannot judge. Only then does play() watch for stop signals around
 * playUntilStopped(), which drives a GameSession either headless or through a GameWindow. Problems
 * go to err_ with a "rooster: " prefix, while help, version and the closing status go to out_. The
 * window branch is compiled only when ROOSTER_WINDOW is non-zero, so check() must turn away
 * windowed runs in other builds.
 */
#include "apps/rooster/command_line.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "apps/rooster/data_folder.hpp"
#include "apps/rooster/game_session.hpp"
#include "apps/seed_option.hpp"
#include "platform/core/stop_request.hpp"

#if ROOSTER_WINDOW
#include "apps/rooster/game_window.hpp"
#include "platform/window/audio_device.hpp"
#endif

namespace rooster {

namespace {

// Checks on an option's text, made before CLI11 converts it, so the message says what the
// value should be.
CLI::Validator wholeNumber(long long lowest, long long highest, const std::string& what) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the error
    // message.
    return CLI::Validator(
        [lowest, highest, what](std::string& text) -> std::string {
            long long v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The whole text has to be the number: for "12x" from_chars reads 12 and stops at the
            // x, so end falls short and the value is refused. Digits too many for a long long are
            // caught by ec before the range is compared.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
                v < lowest || v > highest)
                return "\"" + text + "\" is not " + what;
            return {};
        },
        "", "");
}

// check() prepares this folder and playUntilStopped() opens the session on it, so both must get
// the path from here.
std::filesystem::path dataFolder(const PlayOptions& options) {
    return options.data ? std::filesystem::path(*options.data) : DataFolder::standard();
}

constexpr long long kMostFrames = 2147483647;

const char* kKeys = R"(
Keys in the window:
  mouse             press the on-screen buttons (menus, panels, the kick, the car's pedals,
                    an advert's Close or Skip)
  arrows or WASD    walk in the city (Up into the screen); drive the car (level 2); move
                    the fighting rooster left and right
  space             jump (in the arena)
  K                 kick (in the arena)
  left control      crouch (in the arena)
  escape            pause (in the arena)
  game controller   the left stick as the arrows; A jump, X kick, B crouch, Start pause
  closing the window ends the run

At the end of a run the program prints "frames N", "scene NAME", "level N" and "coins N".
)";

}  // namespace

CommandLine::CommandLine(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

// The macro needs a numeric value even in a build without a window: #if reads an undefined name as
// 0, but this expression would not compile.
bool CommandLine::hasWindow() { return ROOSTER_WINDOW != 0; }

int CommandLine::run(const std::vector<std::string>& args) {
    CLI::App app{"rooster: the rooster game, in a window or headless", "rooster"};
    app.set_version_flag("--version", std::string("rooster ") + FOLKVALE_VERSION);
    app.footer(kKeys);

    PlayOptions options;
    app.add_flag("--headless", options.headless,
                 "Run the same game without a window (the World's fixed 60 frames a second)");
    // Left out and 0 are different requests: a missing --frames stays unset, so each mode can
    // later apply its own default with value_or.
    app.add_option("--frames", options.frames,
                   "Stop after N frames; 0: when the window is closed (the default with a "
                   "window); headless default " +
                       std::to_string(PlayOptions::kHeadlessFrames))
        ->type_name("N")
        ->check(wholeNumber(0, kMostFrames, "a whole number of 0 or more"));
    app.add_option("--screenshot", options.screenshot,
                   "Save the last frame drawn as a PNG file (window only)")
        ->type_name("FILE");
    const std::string side = "a whole number from " + std::to_string(PlayOptions::kSmallestSide) +
                             " to " + std::to_string(PlayOptions::kLargestSide);
    app.add_option("--width", options.width, "Window width in pixels")
        ->type_name("PIXELS")
        ->capture_default_str()
        ->check(wholeNumber(PlayOptions::kSmallestSide, PlayOptions::kLargestSide, side));
    app.add_option("--height", options.height, "Window height in pixels")
        ->type_name("PIXELS")
        ->capture_default_str()
        ->check(wholeNumber(PlayOptions::kSmallestSide, PlayOptions::kLargestSide, side));
    // The default folder is part of the help text, so DataFolder::standard() is called here even
    // when --data is given.
    app.add_option(
           "--data", options.data,
           "Folder where progress is saved (default " + DataFolder::standard().string() + ")")
        ->type_name("DIR");
    app.add_option("--scene", options.scene, "Scene to start at (one of assets/scenes/build.json)")
        ->type_name("NAME")
        ->capture_default_str();
    // Seeds reach 2^64-1, beyond the long long that wholeNumber() parses into, so they need a
    // check of their own.
    app.add_option("--seed", options.seed, "Seed of the engine's random generator (0 to 2^64-1)")
        ->type_name("N")
        ->capture_default_str()
        ->check(apps::seedNumber());

    // CLI11 wants the arguments after the program's name, last first.
    std::vector<std::string> reversed;
    // For {"rooster", "--frames", "10"} this gives {"10", "--frames"}. Counting down to 2 and
    // reading i - 1 skips the program's name and keeps the unsigned index from wrapping when args
    // is empty.
    for (std::size_t i = args.size(); i > 1; --i) reversed.push_back(args[i - 1]);
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must stay ahead of
    // it; otherwise --help would end as bad input.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out_ << app.help();
        return kOk;
    } catch (const CLI::CallForVersion&) {
        out_ << "rooster " << FOLKVALE_VERSION << "\n";
        return kOk;
    } catch (const CLI::ParseError& e) {
        err_ << "rooster: " << e.what() << " (see rooster --help)\n";
        return kBadInput;
    }
    if (!check(options)) return kBadInput;
    return play(options);
}

bool CommandLine::check(const PlayOptions& options) {
    if (!options.headless && !hasWindow()) {
        err_ << "rooster: this build has no window (it was built without the window front "
                "end); run it with --headless\n";
        return false;
    }
    if (options.headless && !options.screenshot.empty()) {
        err_ << "rooster: --screenshot: a screenshot needs the window; leave out --headless\n";
        return false;
    }
    // An unset frames does not equal 0, so a headless run without --frames passes and gets
    // kHeadlessFrames later.
    if (options.headless && options.frames == 0) {
        err_ << "rooster: --frames: a headless run has no window to close; give a number of "
                "frames above 0\n";
        return false;
    }
    std::string error;
    if (!GameSession::isScene(options.scene, error)) {
        err_ << "rooster: --scene: " << error << "\n";
        return false;
    }
    if (!options.screenshot.empty()) {
        const std::filesystem::path file(options.screenshot);
        // A bare name such as "shot.png" has no parent path and means the current folder;
        // "out/shot.png" gives "out".
        const std::filesystem::path folder =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        // With an error code is_directory reports failure as false instead of throwing, so an
        // unreadable path is refused like a missing one.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            err_ << "rooster: --screenshot: the folder \"" << folder.string()
                 << "\" does not exist\n";
            return false;
        }
    }
    // Comes last, so a run refused for another reason returns before the data folder is prepared.
    if (!DataFolder::prepare(dataFolder(options), error)) {
        err_ << "rooster: --data: " << error << "\n";
        return false;
    }
    return true;
}

int CommandLine::play(const PlayOptions& options) {
    // Ctrl-C or SIGTERM ends the run at the end of a frame, so the store is closed whole.
    const platform::StopRequest stop;
    // The session is local to this call, so it is already destroyed when the signal is looked at
    // below.
    const int status = playUntilStopped(options);
    if (const int signal = platform::StopRequest::signal()) {
        err_ << "rooster: interrupted by " << platform::StopRequest::name(signal) << "\n";
        // A signal outranks the run's own status, even kFailed; signal 2 returns kInterrupted + 2.
        return kInterrupted + signal;
    }
    return status;
}

int CommandLine::playUntilStopped(const PlayOptions& options) {
    GameSession session(dataFolder(options), options.seed, [this](const std::string& notice) {
        err_ << "rooster: " << notice << "\n";
    });
    std::string error;
    if (!session.start(options.scene, error)) {
        err_ << "rooster: --scene: " << error << "\n";
        return kBadInput;
    }
    if (options.headless) {
        session.runFrames(options.frames.value_or(PlayOptions::kHeadlessFrames));
        out_ << session.status();
        return kOk;
    }
#if ROOSTER_WINDOW
    platform::FrontEndOptions window;
    window.title = "Rooster";
    window.width = options.width;
    window.height = options.height;
    // With a window, a missing --frames becomes 0, which means until it is closed.
    window.frames = options.frames.value_or(0);
    GameWindow game(session, window);
    if (!game.isOpen()) {
        err_ << "rooster: no window could be made (is a display there? see the DISPLAY "
                "variable); --headless runs without one\n";
        return kFailed;
    }
    // Without sound the game goes on silent; one line says why.
    if (const auto* audio = game.frontEnd().audio(); audio && !audio->isOpen())
        err_ << "rooster: " << audio->problem() << "\n";
    game.run();
    int status = kOk;
    // The capture belongs to game, so the picture is saved while game still exists. A failed save
    // changes the exit status but the session's status is still printed.
    if (!options.screenshot.empty() && !game.capture().savePng(options.screenshot)) {
        err_ << "rooster: --screenshot: \"" << options.screenshot << "\" could not be written\n";
        status = kFailed;
    }
    out_ << session.status();
    return status;
#else
    return kBadInput;  // refused by check()
#endif
}

}  // namespace rooster
