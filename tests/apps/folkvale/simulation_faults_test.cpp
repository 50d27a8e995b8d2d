// How a run meets a signal, a full disk, an earlier run's report and a large starting
// population.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/world.hpp"
#include "support/file_size_limit.hpp"

namespace {

namespace fs = std::filesystem;
using folkvale::SimulateOptions;
using folkvale::Simulation;

// The real crowd's probe, raising a signal at the end of one frame.
class SignallingProbe : public folkvale::PopulationProbe {
  public:
    // Frames count from 1: atFrame 90 raises the signal while the 90th frame is observed.
    SignallingProbe(int signal, int atFrame) : signal_(signal), atFrame_(atFrame) {}
    void observeFrame() override {
        // std::raise returns after the handler has run, so the signal lands in exactly this frame.
        // The run must have its handler in place by then, as the default action of SIGINT and
        // SIGTERM ends the process. The count equals atFrame_ once, so one signal is sent.
        if (++frames_ == atFrame_) std::raise(signal_);
    }
    // Carries the time and leaves the other figures at their defaults, which is enough to check
    // when the run stopped.
    folkvale::PopulationSample sample(double gameTime) override {
        folkvale::PopulationSample s;
        s.gameTime = gameTime;
        return s;
    }
    folkvale::TownView view() const override { return {}; }
    int citizensCreated() const override { return 0; }

  private:
    int signal_;
    int atFrame_;
    int frames_ = 0;
};

class SimulationFaultsTest : public ::testing::Test {
  protected:
    SimulationFaultsTest() {
        crowd::resetClassWideState();
        // The run's temporary assets folder goes below the test's own folder.
        const char* before = std::getenv("TMPDIR");
        // Copied into a string at once, because the pointer from getenv may no longer hold once
        // setenv changes the variable.
        if (before) tmpdirBefore_ = before;
        fs::create_directories(dir.path() / "tmp");
        ::setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
    }
    ~SimulationFaultsTest() override {
        // A variable that was not set before is removed again, since an empty TMPDIR is not the
        // same as none.
        if (tmpdirBefore_)
            ::setenv("TMPDIR", tmpdirBefore_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        crowd::resetClassWideState();
    }

    // Half a minute of game time, 30 s, unless a test shortens it. The quantity goes into both the
    // scene and the population file so that they agree.
    SimulateOptions yardOptions(int quantity = 6) {
        SimulateOptions o;
        o.scene = dir.write("Yard.json", folkvale_test::yardScene(quantity)).string();
        o.population =
            dir.write("yard-population.xml", folkvale_test::yardPopulation(quantity)).string();
        o.minutes = 0.5;
        o.seed = 7;
        o.quiet = true;
        o.report = (dir.path() / "report").string();
        return o;
    }

    // EXPECT is used because ASSERT needs a function that returns nothing. After a failed read the
    // caller gets a null value.
    nlohmann::json summaryOf(const SimulateOptions& o) {
        std::string error;
        auto text = folkvale::TextFile::read(fs::path(*o.report) / "summary.json", error);
        EXPECT_TRUE(text) << error;
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }

    testing_support::TempDir dir;
    // Empty when TMPDIR was not set before the test.
    std::optional<std::string> tmpdirBefore_;
};

TEST_F(SimulationFaultsTest, ASignalStopsTheRunAtTheEndOfItsFrameWithAMarkedReportOfItsOwn) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        auto options = yardOptions();
        // An earlier run's report in the same folder.
        for (const auto& name : Simulation::reportFiles())
            dir.write("report/" + name, "earlier run");
        std::ostringstream out;
        Simulation simulation(options, out, false);
        // The signal is captured by value, and the factory is set before the run because the run
        // calls it to make its probe.
        simulation.setProbeFactory(
            [signal](platform::World&) { return std::make_unique<SignallingProbe>(signal, 90); });
        std::string error;
        ASSERT_TRUE(simulation.prepare(error)) << error;
        // An interrupted run still succeeds; interruptedBy() and the summary tell it apart from a
        // full one.
        ASSERT_TRUE(simulation.run(error)) << error;
        EXPECT_EQ(simulation.interruptedBy(), signal);
        EXPECT_EQ(simulation.summary().frames, 90);
        // 90 frames of 1/60 s make 1.5 s, far short of the 30 s asked for.
        EXPECT_NEAR(simulation.summary().gameSeconds, 1.5, 1e-4);
        const auto summary = summaryOf(options);
        EXPECT_EQ(summary["interrupted"], true);
        EXPECT_EQ(summary["interrupted_by"], signal == SIGINT ? "SIGINT" : "SIGTERM");
        EXPECT_NEAR(summary["game_seconds"].get<double>(), 1.5, 1e-4);
        // The stop takes a last sample of its own, as 1.5 s is no regular sample time.
        EXPECT_NEAR(simulation.summary().samples.back().gameTime, 1.5, 1e-4);
        for (const auto& name : Simulation::reportFiles()) {
            std::string why;
            EXPECT_NE(folkvale::TextFile::read(fs::path(*options.report) / name, why),
                      "earlier run")
                << name;
        }
        // The run's own assets folder is gone.
        EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
    }
    // A run to its end says it was not interrupted.
    auto options = yardOptions();
    // 0.02 minutes is 1.2 s, or 72 frames.
    options.minutes = 0.02;
    std::ostringstream out;
    Simulation whole(options, out, false);
    std::string error;
    ASSERT_TRUE(whole.prepare(error)) << error;
    ASSERT_TRUE(whole.run(error)) << error;
    EXPECT_EQ(whole.interruptedBy(), 0);
    EXPECT_EQ(summaryOf(options)["interrupted"], false);
}

TEST_F(SimulationFaultsTest, ADiskThatFillsUpIsOneFailureNamingTheFileNeverACrash) {
    auto options = yardOptions();
    // 0.05 minutes is 3 s, or 180 frames, each of them run against the limit.
    options.minutes = 0.05;
    std::ostringstream out;
    Simulation simulation(options, out, false);
    std::string error;
    ASSERT_TRUE(simulation.prepare(error)) << error;
    ASSERT_TRUE(simulation.start(error)) << error;
    {
        // The disk is full from the first frame on.
        const testing_support::FileSizeLimit full(0);
        // The report was opened by start() before the limit came on, so the failure arises while
        // the run writes. The loop must still come to its end, and finish() is the call that
        // reports it.
        while (simulation.running()) {
            simulation.world()->step();
            simulation.afterFrame();
        }
        EXPECT_FALSE(simulation.finish(error));
    }
    // The limit is on file size, so the system's reason reads "File too large". The debug log is
    // the file named, although the others could not be written either.
    EXPECT_EQ(error, "cannot write \"" + (fs::path(*options.report) / "debug.log").string() +
                         "\": File too large");
    // The temporary assets folder is removed after a failed finish too.
    EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
}

TEST_F(SimulationFaultsTest, EachReportFileThatCannotBeWrittenIsAFailureNamingIt) {
    // The debug log is whole; each other file cannot be written in turn (the first picture
    // stands for all: plot_file_test checks every kind of picture).
    const std::vector<std::string> table = {"timeline.csv", "charts.png", "summary.json"};
    for (const auto& name : table) {
        SCOPED_TRACE(name);
        auto options = yardOptions();
        options.minutes = 0.02;
        std::ostringstream out;
        Simulation simulation(options, out, false);
        std::string error;
        ASSERT_TRUE(simulation.prepare(error)) << error;
        ASSERT_TRUE(simulation.start(error)) << error;
        // The frames run undisturbed; the obstacle is put in place after them, so just the writing
        // in finish() can fail.
        while (simulation.running()) {
            simulation.world()->step();
            simulation.afterFrame();
        }
        const fs::path file = fs::path(*options.report) / name;
        bool finished = false;
        // A folder standing where the temporary file should go keeps the picture from being
        // written. It is removed afterwards so that the next pass does not meet it.
        if (name.ends_with(".png")) {
            // Pictures are written through a temporary file beside their place.
            fs::create_directories(platform::AtomicFile::temporaryFor(file));
            finished = simulation.finish(error);
            fs::remove(platform::AtomicFile::temporaryFor(file));
        } else {
            // /dev/full opens normally and refuses each write, so the failure shows when data is
            // written or flushed, not on opening.
            fs::create_symlink("/dev/full", file);
            finished = simulation.finish(error);
        }
        EXPECT_FALSE(finished);
        // rfind with position 0 matches at the start of the text alone. The reason after the colon
        // is left open because it differs between the two obstacles.
        EXPECT_EQ(error.rfind("cannot write \"" + file.string() + "\": ", 0), 0u) << error;
    }
}

TEST_F(SimulationFaultsTest, ALargeStartingPopulationIsWarnedOfOrCreatedAtOnce) {
    auto options = yardOptions(100);  // 5 s of spawning
    options.minutes = 0.05;           // a run of 3 s
    std::ostringstream out;
    Simulation slow(options, out, false);
    std::string error;
    ASSERT_TRUE(slow.prepare(error)) << error;
    ASSERT_EQ(slow.warnings().size(), 1u);
    EXPECT_EQ(slow.warnings()[0],
              "the starting population of 100 citizens appears one every 0.05 s, which takes 5 s "
              "of game time, longer than the run (3 s); --spawn-at-once creates it at the first "
              "frame");

    options.spawnAtOnce = true;
    Simulation atOnce(options, out, false);
    ASSERT_TRUE(atOnce.prepare(error)) << error;
    EXPECT_TRUE(atOnce.warnings().empty());
    ASSERT_TRUE(atOnce.start(error)) << error;
    for (int i = 0; i < 2; ++i) {
        atOnce.world()->step();
        atOnce.afterFrame();
    }
    EXPECT_EQ(crowd::CitizenFactory::listaGajos.size(), 100u);
    // And the routine made none beyond them.
    for (int i = 0; i < 60; ++i) {
        atOnce.world()->step();
        atOnce.afterFrame();
    }
    EXPECT_EQ(crowd::CitizenFactory::listaGajos.size(), 100u);
    ASSERT_TRUE(atOnce.finish(error)) << error;
    // The timeline starts with the town the first frame made, not an empty one, and needs
    // no row of its own for the population complete: it was, at 0.
    const auto& samples = atOnce.summary().samples;
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front().gameTime, 0.0);
    EXPECT_EQ(samples.front().citizensAlive, 100);
    EXPECT_EQ(samples.size(), 2u);
}

}  // namespace
