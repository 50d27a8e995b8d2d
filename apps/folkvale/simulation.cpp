#include "apps/folkvale/simulation.hpp"

#include <cmath>
#include <filesystem>

#include "apps/folkvale/assets_overlay.hpp"
#include "apps/folkvale/chart_plotter.hpp"
#include "apps/folkvale/crowd_probe.hpp"
#include "apps/folkvale/debug_log_file.hpp"
#include "apps/folkvale/process_meter.hpp"
#include "apps/folkvale/progress_reporter.hpp"
#include "apps/folkvale/text_file.hpp"
#include "apps/folkvale/timeline_csv.hpp"
#include "apps/folkvale/town_map_plotter.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/population_db.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManagerType = "PopulationManager";
// Enough of the log kept in memory for the engine's own use; the file gets every line.
constexpr std::size_t kCaptureLines = 2000;

// The population manager's quantity setting, wherever the manager sits in the scene.
void overrideManagerQuantity(std::vector<platform::ObjectDescription>& objects, int quantity) {
    for (auto& o : objects) {
        for (auto& c : o.components)
            if (c.type == kManagerType) c.settings["quantity"] = quantity;
        overrideManagerQuantity(o.children, quantity);
    }
}

int managerQuantity(const std::vector<platform::ObjectDescription>& objects) {
    for (const auto& o : objects) {
        for (const auto& c : o.components)
            if (c.type == kManagerType && c.settings.contains("quantity") &&
                c.settings["quantity"].is_number_integer())
                return c.settings["quantity"].get<int>();
        if (int q = managerQuantity(o.children); q >= 0) return q;
    }
    return -1;
}

}  // namespace

Simulation::Simulation(SimulateOptions options, std::ostream& out, bool terminal)
    : options_(std::move(options)), out_(out), terminal_(terminal) {
    probeFactory_ = [](platform::World& world) { return std::make_unique<CrowdProbe>(world); };
}

bool Simulation::prepare(std::string& error) {
    std::string why;
    scene_ = SceneChoice::resolve(options_.scene, why);
    if (!scene_) {
        error = "--scene: " + why;
        return false;
    }

    // The population the crowd reads at start-up: the file given, or the assets' own.
    std::optional<crowd::populationDB> db;
    if (options_.population) {
        populationFile_ = *options_.population;
        auto text = TextFile::read(populationFile_, why);
        if (!text) {
            error = "--population: " + why;
            return false;
        }
        db = crowd::populationDB::fromXml(*text, why);
        if (!db) {
            error = "--population: \"" + populationFile_ + "\": " + why;
            return false;
        }
        populationXml_ = *text;
    } else {
        const fs::path own = platform::Resources::findFile("Folkvale/population", {".xml"});
        if (!own.empty()) {
            populationFile_ = own.string();
            if (auto text = TextFile::read(own, why)) db = crowd::populationDB::fromXml(*text, why);
        }
    }

    summary_.populationQuantity = managerQuantity(scene_->description().objects);
    if (db && !db->list.empty()) summary_.populationQuantity = db->list.back().quantidade;
    if (options_.citizens) {
        overrideManagerQuantity(scene_->description().objects, *options_.citizens);
        if (db) {
            for (auto& entry : db->list) entry.quantidade = *options_.citizens;
            populationXml_ = db->toXml();
        }
        summary_.populationQuantity = *options_.citizens;
    }
    if (summary_.populationQuantity < 0) summary_.populationQuantity = 0;

    std::error_code ec;
    const fs::path report = options_.report ? *options_.report : options_.reportFolder();
    if (fs::exists(report, ec) && !fs::is_directory(report, ec)) {
        error = "--report: \"" + report.string() + "\" is a file, not a folder";
        return false;
    }
    summary_.reportFolder = report.string();
    return true;
}

bool Simulation::run(std::string& error) {
    // A fresh crowd, on the assets the command was started with.
    const std::filesystem::path assetsInUse = platform::Resources::assetsRoot();
    crowd::resetClassWideState();
    platform::Resources::setAssetsRoot(assetsInUse);
    crowd::registerComponentTypes();
    platform::Random::initState(options_.seed);
    platform::Debug::setCaptureLimit(kCaptureLines);

    const fs::path report = summary_.reportFolder;
    std::error_code ec;
    fs::create_directories(report, ec);
    if (ec) {
        error = "cannot create the report folder \"" + report.string() + "\": " + ec.message();
        return false;
    }
    DebugLogFile log;
    if (!log.open(report / "debug.log", error)) return false;

    AssetsOverlay overlay;
    if (populationXml_ &&
        !overlay.create(platform::Resources::assetsRoot(), *populationXml_, error))
        return false;

    ProcessMeter meter;
    summary_.options = options_;
    summary_.sceneName = scene_->name();
    summary_.sceneFile = scene_->file().string();
    summary_.populationFile = populationFile_;
    summary_.samples.clear();

    {
        platform::World world;
        world.setFrameStep(kFrameStep);
        world.sceneManager().load(scene_->description());
        auto probe = probeFactory_(world);

        const double total = options_.minutes * 60.0;
        ProgressReporter progress(out_, terminal_, [&meter] { return meter.wallSeconds(); });
        ProgressReporter::Figures figures;
        figures.totalGameTime = total;
        auto takeSample = [&](double at) {
            summary_.samples.push_back(probe->sample(at));
            const auto& s = summary_.samples.back();
            figures.citizensAlive = s.citizensAlive;
            figures.zombies = s.zombies;
            figures.linksInProgress = s.linksInProgress;
            figures.shannon = s.shannon;
        };
        takeSample(0.0);
        int nextSample = 1;
        std::int64_t frames = 0;
        constexpr double kSlack = 1e-6;  // the float frame step does not add up exactly
        while (world.time().time < total - kSlack) {
            world.step();
            ++frames;
            probe->observeFrame();
            const double now = world.time().time;
            if (now >= nextSample * options_.sampleEvery - kSlack) {
                takeSample(nextSample * options_.sampleEvery);
                ++nextSample;
            }
            if (!options_.quiet) {
                figures.gameTime = now;
                figures.simSecondsPerWallSecond = now / std::max(meter.wallSeconds(), 1e-9);
                progress.update(figures);
            }
        }
        if (summary_.samples.back().gameTime < total - kSlack) takeSample(total);
        summary_.frames = frames;
        summary_.gameSeconds = world.time().time;
        summary_.citizensCreated = probe->citizensCreated();
        summary_.wallSeconds = meter.wallSeconds();
        if (!options_.quiet) {
            figures.gameTime = summary_.gameSeconds;
            figures.simSecondsPerWallSecond = summary_.simSecondsPerWallSecond();
            progress.finish(figures);
        }
        if (!writeReport(world, *probe, error)) return false;
    }
    summary_.peakMemoryBytes = ProcessMeter::peakMemoryBytes();
    log.flush();
    if (!summary_.write(report / "summary.json", error)) return false;
    if (!options_.quiet) out_ << summary_.table() << std::flush;
    return true;
}

bool Simulation::writeReport(platform::World& world, PopulationProbe& probe, std::string& error) {
    const fs::path report = summary_.reportFolder;
    if (!TimelineCsv::write(report / "timeline.csv", summary_.samples, error)) return false;
    const std::string title = summary_.sceneName + ", seed " + std::to_string(options_.seed);
    for (const char* name : {"charts.png", "charts.svg"})
        if (!ChartPlotter::write(report / name, summary_.samples, title, error)) return false;

    TownMapPlotter::Content map;
    if (auto* mesh = world.findService<platform::NavMesh>()) {
        map.mesh = mesh->calculateTriangulation();
        map.obstacles = mesh->obstacles();
    }
    map.view = probe.view();
    map.title = summary_.sceneName + " after " +
                std::to_string(static_cast<int>(std::lround(summary_.gameSeconds / 60.0))) +
                " min, seed " + std::to_string(options_.seed);
    for (const char* name : {"map.png", "map.svg"})
        if (!TownMapPlotter::write(report / name, map, error)) return false;
    return true;
}

}  // namespace folkvale
