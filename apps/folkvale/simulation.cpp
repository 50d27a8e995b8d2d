/*
 * Carries one crowd run from its options to a finished report folder. prepare resolves the scene,
 * the settings and the population and refuses what cannot run; it has to succeed before start,
 * which uses the scene it found. start builds the world and its observers in live_, each world
 * step is followed by afterFrame, and finish writes the report and takes everything down. run does
 * the last three in one go, while a caller with its own loop can use running and framesLeft. live_
 * holds what exists only between start and finish; summary_ gathers the results throughout.
 */
#include "apps/folkvale/simulation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "apps/folkvale/anchor_check.hpp"
#include "apps/folkvale/assets_overlay.hpp"
#include "apps/folkvale/chart_plotter.hpp"
#include "apps/folkvale/crowd_probe.hpp"
#include "apps/folkvale/debug_log_file.hpp"
#include "apps/folkvale/population_validator.hpp"
#include "apps/folkvale/process_meter.hpp"
#include "apps/folkvale/progress_reporter.hpp"
#include "apps/folkvale/report_streams.hpp"
#include "apps/folkvale/run_params.hpp"
#include "apps/folkvale/run_provenance.hpp"
#include "apps/folkvale/text_file.hpp"
#include "apps/folkvale/timeline_csv.hpp"
#include "apps/folkvale/town_map_plotter.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/population_db.hpp"
#include "crowd/population/population_limits.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/threads/threads.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManagerType = "PopulationManager";
constexpr double kSlack = 1e-6;  // the float frame step does not add up exactly
// Enough of the log kept in memory for the engine's own use; the file gets every line.
constexpr std::size_t kCaptureLines = 2000;

// The population manager's quantity setting, wherever the manager sits in the scene.
void overrideManagerQuantity(std::vector<platform::ObjectDescription>& objects, int quantity) {
    // Every manager in the tree gets the number, at whatever depth, and one without a quantity
    // setting gains it.
    for (auto& o : objects) {
        for (auto& c : o.components)
            if (c.type == kManagerType) c.settings["quantity"] = quantity;
        overrideManagerQuantity(o.children, quantity);
    }
}

// Depth first, the first manager that states a quantity decides. 0 is a real answer and ends the
// search; -1 means that none was found, and prepare turns it into 0 at the end.
int managerQuantity(const std::vector<platform::ObjectDescription>& objects) {
    for (const auto& o : objects) {
        for (const auto& c : o.components)
            if (c.type == kManagerType && c.settings.contains("quantity")) {
                // As the manager reads it: out of range, the manager keeps 0.
                std::string why;
                return platform::numberAs<int>(c.settings["quantity"], 0,
                                               crowd::PopulationLimits::kMaxQuantity, why)
                    .value_or(0);
            }
        if (int q = managerQuantity(o.children); q >= 0) return q;
    }
    return -1;
}

// "83 min 20 s", "10 min", "4.5 s".
std::string gameDuration(double seconds) {
    // Below a minute the fraction is kept; from there on the time is rounded to whole seconds
    // first, so 89.6 s becomes 90 and reads "1 min 30 s".
    if (seconds < 60.0) return fmt::format("{:g} s", seconds);
    const auto whole = static_cast<long long>(std::lround(seconds));
    if (whole % 60 == 0) return fmt::format("{} min", whole / 60);
    return fmt::format("{} min {} s", whole / 60, whole % 60);
}

}  // namespace

// The settings of --set-file and --set, checked against the scene and its templates, then
// put into the scene's description (the templates get theirs as they load).
bool Simulation::prepareSettings(std::string& error) {
    // Files go in before the --set texts because a later value wins over an earlier one.
    for (const auto& file : options_.settingFiles)
        if (!settings_.addFile(file, error)) {
            error = "--set-file: " + error;
            return false;
        }
    for (const auto& text : options_.settings)
        if (!settings_.add(text, error)) {
            error = "--set: " + error;
            return false;
        }
    // Without settings there is nothing to check, and the scene stays as it was parsed.
    if (settings_.empty()) return true;
    // The check looks fields up by component type, so the crowd's types have to be known first.
    crowd::registerComponentTypes();
    if (!settings_.check(scene_->description(), error)) {
        error = "--set: " + error;
        return false;
    }
    settings_.applyTo(scene_->description());
    return true;
}

// start deletes these names from the report folder. A new report file belongs in this list too, or
// an earlier run's copy could be taken for this run's.
const std::vector<std::string>& Simulation::reportFiles() {
    static const std::vector<std::string> files = {
        "debug.log", "events.csv", "agents.csv", "timeline.csv", "charts.png",
        "charts.svg", "map.png",   "map.svg",    "params.json", "summary.json"};
    return files;
}

Simulation::Simulation(SimulateOptions options, std::ostream& out, bool terminal)
    : options_(std::move(options)), out_(out), terminal_(terminal) {
    // start calls this once the scene is loaded; the probe it returns is the source of the
    // samples, the streams and the map.
    probeFactory_ = [](platform::World& world) { return std::make_unique<CrowdProbe>(world); };
}

// What `validate` calls fatal, a run refuses before it starts: the scene's settings in force
// would be replaced by a population that cannot start.
bool Simulation::refuseFatal(const std::string& text, const std::string& option,
                             const AnchorCheck& scene, std::string& error) const {
    // Returns true when the run may go on. The message names populationFile_, so the caller has to
    // set that first; option is only the text put in front and may be empty.
    PopulationValidator check;
    check.checkText(text);
    check.checkAnchorsOn(scene);
    if (!check.fatal()) return true;
    error = option + check.firstFatal(populationFile_) + " (see folkvale validate)";
    return false;
}

// Nothing is written here, so a refused option leaves an earlier run's report as it was. The steps
// build on each other: the settings change the scene, the mesh check reads the changed scene, and
// the quantity needs both the scene and the population.
bool Simulation::prepare(std::string& error) {
    std::string why;
    scene_ = SceneChoice::resolve(options_.scene, why);
    if (!scene_) {
        error = "--scene: " + why;
        return false;
    }
    if (!prepareSettings(error)) return false;
    const AnchorCheck sceneMesh(scene_->description());

    // The population the crowd reads at start-up: the file given, or the scene's own.
    std::optional<crowd::populationDB> db;
    // Both decide whether start lays an overlay over the assets: populationXml_ is the text the
    // crowd should read in place of the file there, ownAssets_ asks for an overlay even without
    // such a text.
    populationXml_.reset();
    ownAssets_ = false;
    if (options_.population) {
        populationFile_ = *options_.population;
        auto text = TextFile::read(populationFile_, why);
        if (!text) {
            error = "--population: " + why;
            return false;
        }
        // Parsed before the validator sees it, so that a malformed file is reported with the
        // parser's own reason.
        db = crowd::populationDB::fromXml(*text, why);
        if (!db) {
            error = "--population: \"" + populationFile_ + "\": " + why;
            return false;
        }
        if (!refuseFatal(*text, "--population: ", sceneMesh, error)) return false;
        populationXml_ = *text;
    } else if (!scene_->populationFile().empty()) {
        // The scene's own population data, and no other scene's.
        populationFile_ = scene_->populationFile().string();
        auto text = TextFile::read(populationFile_, why);
        if (!text) {
            error = "--scene: " + why;
            return false;
        }
        if (!refuseFatal(*text, "", sceneMesh, error)) return false;
        db = crowd::populationDB::fromXml(*text, why);
        std::error_code ec;
        // The crowd reads its population from this one resource. When the scene's file is that
        // very file, it can be read in place and no overlay is needed. equivalent compares the
        // files and not the spelling of their paths, and an error counts as different.
        const fs::path assets = platform::Resources::findFile("Folkvale/population", {".xml"});
        if (assets.empty() || !fs::equivalent(assets, populationFile_, ec))
            populationXml_ = *text;
    } else {
        // The overlay then holds no population text, so that a file in the assets made for another
        // scene does not replace the manager's settings. Its anchors have to stand on the mesh,
        // which no validator has checked on this path.
        ownAssets_ = true;  // the manager's settings alone
        if (const std::string off = sceneMesh.firstManagerAnchorOffMesh(); !off.empty()) {
            error = "--scene: \"" + scene_->file().string() + "\": the population manager's " + off;
            return false;
        }
    }

    // Each source overrules the one before: the manager's setting, then the last entry of the
    // population file, then --citizens.
    summary_.populationQuantity = managerQuantity(scene_->description().objects);
    if (db && !db->list.empty()) summary_.populationQuantity = db->list.back().quantidade;
    if (options_.citizens) {
        overrideManagerQuantity(scene_->description().objects, *options_.citizens);
        if (db) {
            // Changing the parsed entries is not enough, as the crowd reads XML: the text is
            // written anew, and this alone makes start create an overlay.
            for (auto& entry : db->list) entry.quantidade = *options_.citizens;
            populationXml_ = db->toXml();
        }
        summary_.populationQuantity = *options_.citizens;
    }
    if (summary_.populationQuantity < 0) summary_.populationQuantity = 0;
    population_ = std::move(db);

    warnings_.clear();
    // At one citizen every 0.05 s, 20000 citizens take 1000 s, or 16 min 40 s; a run of 10 minutes
    // ends before that and gets the warning. It does not stop the run.
    const double spawning =
        summary_.populationQuantity * double{crowd::CitizenFactory::kCreationInterval};
    if (!options_.spawnAtOnce && spawning > options_.minutes * 60.0 + kSlack) {
        warnings_.push_back(fmt::format(
            "the starting population of {} citizens appears one every {:g} s, which takes {} of "
            "game time, longer than the run ({}); --spawn-at-once creates it at the first frame",
            summary_.populationQuantity, crowd::CitizenFactory::kCreationInterval,
            gameDuration(spawning), gameDuration(options_.minutes * 60.0)));
    }

    // Only something that exists and is not a folder is refused; a missing folder is made by
    // start.
    std::error_code ec;
    const fs::path report = options_.report ? *options_.report : options_.reportFolder();
    if (fs::exists(report, ec) && !fs::is_directory(report, ec)) {
        error = "--report: \"" + report.string() + "\" is a file, not a folder";
        return false;
    }
    summary_.reportFolder = report.string();
    return true;
}

// What a run holds between start and finish, in the order it is made (and unmade in
// reverse): the log file and the assets overlay outlive the world.
struct Simulation::Live {
    DebugLogFile log;
    ReportStreams streams;
    AssetsOverlay overlay;
    ProcessMeter meter;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<PopulationProbe> probe;
    std::unique_ptr<ProgressReporter> progress;
    ProgressReporter::Figures figures;
    // A count and not a time: sample n is due at n times sampleEvery, so no rounding error builds
    // up over a long run. Sample 0 is taken in start.
    int nextSample = 1;
    std::int64_t frames = 0;
    // Keeps the spawn of the whole population to a single frame.
    bool wholePopulationOut = false;
};

// Defined here because Live is complete only in this file, and destroying live_ needs the complete
// type.
Simulation::~Simulation() = default;

bool Simulation::run(std::string& error) {
    // Held until finish has returned, so that it covers the writing of the report as well as the
    // loop.
    const platform::StopRequest stop;
    if (!start(error)) return false;
    // A report that cannot be written (a full disk) is not worth the rest of the run.
    while (running() && platform::StopRequest::signal() == 0 && !live_->log.failure()) {
        live_->world->step();
        afterFrame();
    }
    // An interrupted run goes through finish like a full one and gets a report that ends where it
    // stopped.
    summary_.interruptedBy = platform::StopRequest::signal();
    return finish(error);
}

bool Simulation::start(std::string& error) {
    // A fresh crowd, on the assets the command was started with.
    const std::filesystem::path assetsInUse = platform::Resources::assetsRoot();
    crowd::resetClassWideState();
    platform::Resources::setAssetsRoot(assetsInUse);
    crowd::registerComponentTypes();
    // Templates take their settings as they load, so the overrides have to be in place before the
    // world loads the scene. The same goes for the seed: random numbers drawn during the load must
    // already follow it.
    platform::SettingsOverrides::setForTemplates(settings_);
    platform::Random::initState(options_.seed);
    platform::Threads::setCount(options_.threads);
    // Read back, since an option of 0 leaves the number to the machine.
    summary_.threads = platform::Threads::count();
    platform::Debug::setCaptureLimit(kCaptureLines);

    const fs::path report = summary_.reportFolder;
    std::error_code ec;
    fs::create_directories(report, ec);
    if (ec) {
        error = "cannot create the report folder \"" + report.string() + "\": " + ec.message();
        return false;
    }
    // An earlier run's files go first, so that a run that fails halfway does not leave a mix of
    // two runs. Removing a file that is not there is no error.
    for (const auto& name : reportFiles()) {
        fs::remove(report / name, ec);
        if (ec) {
            error = "cannot remove the earlier run's \"" + (report / name).string() +
                    "\": " + ec.message();
            return false;
        }
    }
    summary_.interruptedBy = 0;
    // Kept in a local until the log, the streams and the overlay are ready: a failure before that
    // closes them on return and leaves live_ untouched.
    auto live = std::make_unique<Live>();
    if (!live->log.open(report / "debug.log", error)) return false;
    if (!live->streams.open(report, options_, error)) return false;
    // Has to precede the load below, which is when the crowd's assets are read.
    if ((ownAssets_ || populationXml_) &&
        !live->overlay.create(platform::Resources::assetsRoot(), populationXml_, error))
        return false;
    live_ = std::move(live);

    summary_.options = options_;
    summary_.sceneName = scene_->name();
    summary_.sceneFile = scene_->file().string();
    summary_.populationFile = populationFile_;
    summary_.samples.clear();
    summary_.provenance =
        RunProvenance::ofInputs(options_.commandLine, scene_->file(), populationFile_);
    summary_.startedAt = RunProvenance::nowUtc();
    summary_.host = RunProvenance::host();

    live_->world = std::make_unique<platform::World>();
    live_->world->setFrameStep(kFrameStep);
    // The frame step is set before the load and the probe is made after it, when the scene's
    // objects are there to be watched.
    live_->world->sceneManager().load(scene_->description());
    live_->probe = probeFactory_(*live_->world);
    // The lambda keeps a bare pointer. That holds because Live sits on the heap and does not move,
    // and because progress is declared after meter and so is destroyed before it.
    const ProcessMeter* meter = &live_->meter;
    live_->progress = std::make_unique<ProgressReporter>(out_, terminal_,
                                                         [meter] { return meter->wallSeconds(); });
    live_->figures.totalGameTime = options_.minutes * 60.0;
    // The sample at 0 also guarantees that samples is not empty, which finish relies on when it
    // reads the last one.
    takeSample(0.0);
    live_->streams.observe(0.0, *live_->probe);
    return true;
}

// at is the time written into the sample, which may differ slightly from the world's clock. The
// latest sample also feeds the progress line, whose crowd figures therefore change only when one
// is taken.
void Simulation::takeSample(double at) {
    summary_.samples.push_back(live_->probe->sample(at));
    const auto& s = summary_.samples.back();
    live_->figures.citizensAlive = s.citizensAlive;
    live_->figures.zombies = s.zombies;
    live_->figures.linksInProgress = s.linksInProgress;
    live_->figures.shannon = s.shannon;
}

bool Simulation::running() const {
    // The slack stops a run whose clock reads 599.9999999 from taking one frame more than its 600
    // s.
    return live_ && live_->world->time().time < live_->figures.totalGameTime - kSlack;
}

int Simulation::framesLeft(int most) const {
    if (!live_) return 0;
    // The world's next frames, as it adds them up.
    const platform::Time& t = live_->world->time();
    // Rounded to float as the frame step is, then added up in double, so that the count ends on
    // the same frame as running. With 0.05 s left and a step of 0.02 s the sums are 0.02, 0.04 and
    // 0.06: 3 frames. A time scale of 0 makes no headway, and most ends the loop.
    const double step = static_cast<float>(std::min(kFrameStep, t.maximumDeltaTime) * t.timeScale);
    double now = t.time;
    int frames = 0;
    while (frames < most && now < live_->figures.totalGameTime - kSlack) {
        now += step;
        ++frames;
    }
    return frames;
}

void Simulation::spawnWholePopulation() {
    // The factory is there from the end of the first frame; a scene without one has no
    // starting population to hurry.
    auto factories = live_->world->findObjectsOfType<crowd::CitizenFactory>();
    // A big crowd takes a while to make: a signal to stop counts between two citizens.
    if (!factories.empty())
        factories.front()->GenerateAdultPopulationAtOnce(
            [] { return platform::StopRequest::signal() != 0; });
    // Set even when there was no factory or a signal cut the spawn short, so that it is not tried
    // again on each frame.
    live_->wholePopulationOut = true;
}

void Simulation::afterFrame() {
    Live& live = *live_;
    ++live.frames;
    // Comes before observeFrame, so that the probe already sees the new citizens in the frame that
    // made them.
    if (options_.spawnAtOnce && !live.wholePopulationOut) spawnWholePopulation();
    live.probe->observeFrame();
    const double now = live.world->time().time;
    // With a sample every 5 s, the first frame at or past 5 s, less the slack, takes sample 1. It
    // is stamped with 5 and not with the clock, which keeps the timeline evenly spaced.
    if (now >= live.nextSample * options_.sampleEvery - kSlack) {
        takeSample(live.nextSample * options_.sampleEvery);
        ++live.nextSample;
    }
    live.streams.observe(now, *live.probe);
    live.figures.gameTime = now;
    // The floor avoids a division by zero when the wall clock has hardly moved.
    live.figures.simSecondsPerWallSecond = now / std::max(live.meter.wallSeconds(), 1e-9);
    if (!options_.quiet) live.progress->update(live.figures);
}

bool Simulation::finish(std::string& error) {
    if (!live_) {
        error = "the run was not started";
        return false;
    }
    Live& live = *live_;
    platform::World& world = *live.world;
    const double total = live.figures.totalGameTime;
    // A run closed early ends its timeline where it stopped.
    const double end = world.time().time >= total - kSlack ? total : world.time().time;
    // Closes the timeline unless a sample is already there: 12 s sampled every 5 s gives 0, 5, 10
    // and then 12, while a run of 10 s gets nothing more after its sample at 10.
    if (summary_.samples.back().gameTime < end - kSlack) takeSample(end);
    summary_.frames = live.frames;
    summary_.gameSeconds = world.time().time;
    summary_.citizensCreated = live.probe->citizensCreated();
    summary_.extremes = live.probe->extremes();
    summary_.provenance.templateSha256 = RunProvenance::templates();
    // Read before the charts and the map are drawn, so the speed measures the simulation and not
    // the report.
    summary_.wallSeconds = live.meter.wallSeconds();
    if (!options_.quiet) {
        live.figures.gameTime = summary_.gameSeconds;
        live.figures.simSecondsPerWallSecond = summary_.simSecondsPerWallSecond();
        live.progress->finish(live.figures);
    }
    // Flushed before the check so that lines still in the buffer count. A broken log ends the run
    // here, without charts or a summary.
    live.log.flush();
    if (auto failure = live.log.failure()) {
        error = *failure;
        live_.reset();
        return false;
    }
    // The map needs the world's navigation mesh and the probe's view, so this has to come before
    // the two are released. The probe goes first, since it was made on the world.
    const bool written = writeReport(world, *live.probe, error);
    live.probe.reset();
    live.world.reset();
    summary_.events = live.streams.events();
    // The streams are closed even when the report failed; a failure of either ends the run with
    // false.
    if (!live.streams.close(error) && written) {
        live_.reset();
        return false;
    }
    if (!written) {
        live_.reset();
        return false;
    }
    summary_.peakMemoryBytes = ProcessMeter::peakMemoryBytes();
    // A second look at the log, because lines may have been added since the first, while the
    // report was drawn and the world taken down.
    live.log.flush();
    if (auto failure = live.log.failure()) {
        error = *failure;
        live_.reset();
        return false;
    }
    const fs::path report = summary_.reportFolder;
    // Written last, and removed by start: a summary.json in the folder means that the files before
    // it were written.
    const bool summaryWritten = summary_.write(report / "summary.json", error);
    // live and world refer into what is released here and must not be used below; the table needs
    // only summary_.
    live_.reset();
    if (!summaryWritten) return false;
    if (!options_.quiet) out_ << summary_.table() << std::flush;
    return true;
}

// Null before start and after finish. The pointer is borrowed and ends with live_, as does the
// probe's below.
platform::World* Simulation::world() const { return live_ ? live_->world.get() : nullptr; }

PopulationProbe* Simulation::probe() const { return live_ ? live_->probe.get() : nullptr; }

const ProgressReporter::Figures& Simulation::figures() const {
    // An empty set of figures that lives as long as the program, so that a reference can be
    // returned even without a run.
    static const ProgressReporter::Figures none;
    return live_ ? live_->figures : none;
}

bool Simulation::writeReport(platform::World& world, PopulationProbe& probe, std::string& error) {
    const fs::path report = summary_.reportFolder;
    if (!TimelineCsv::write(report / "timeline.csv", summary_.samples, error)) return false;
    // Holds pointers to the settings and the population and copies neither; a null population
    // stands for a run on the manager's settings alone.
    const RunParams params{&settings_, populationFile_, population_ ? &*population_ : nullptr};
    if (!params.write(report / "params.json", error)) return false;
    const std::string title = summary_.sceneName + ", seed " + std::to_string(options_.seed);
    for (const char* name : {"charts.png", "charts.svg"})
        if (!ChartPlotter::write(report / name, summary_.samples, title, error)) return false;

    TownMapPlotter::Content map;
    // A scene without a navigation mesh still gets a map, drawn without the ground.
    if (auto* mesh = world.findService<platform::NavMesh>()) map.mesh = mesh->calculateTriangulation();
    map.view = probe.view();
    // Whole minutes, rounded: a run stopped after 100 s is titled "after 2 min".
    map.title = summary_.sceneName + " after " +
                std::to_string(static_cast<int>(std::lround(summary_.gameSeconds / 60.0))) +
                " min, seed " + std::to_string(options_.seed);
    for (const char* name : {"map.png", "map.svg"})
        if (!TownMapPlotter::write(report / name, map, error)) return false;
    return true;
}

}  // namespace folkvale
