// The folkvale program itself, interrupted: its exit status and what it says.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "folkvale_test_support.hpp"

namespace {

namespace fs = std::filesystem;

struct Exit {
    int status = -1;
    std::string err;
};

// Runs the program with the signal already pending: it is blocked when the program starts
// and counts as soon as the program takes it over, so no clock decides when it lands.
Exit runWithPendingSignal(const std::vector<std::string>& args, int signal, const fs::path& dir) {
    sigset_t set, before;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &before);
    const fs::path errFile = dir / "stderr.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        std::string program = FOLKVALE_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::freopen(errFile.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        ::kill(::getpid(), signal);  // pending while blocked
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    ::waitpid(child, &status, 0);
    Exit e;
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    e.err = text.str();
    return e;
}

TEST(InterruptedProgramTest, SimulateStopsWithTheSignalsStatusAndALineSayingSo) {
    struct Case {
        int signal;
        int status;
        std::string name;
    };
    for (const Case& c : {Case{SIGINT, 130, "SIGINT"}, Case{SIGTERM, 143, "SIGTERM"}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const auto scene = dir.write("Yard.json", folkvale_test::yardScene(6));
        const auto population = dir.write("yard.xml", folkvale_test::yardPopulation(6));
        const fs::path report = dir.path() / "report";
        const Exit e = runWithPendingSignal(
            {"simulate", "--scene", scene.string(), "--population", population.string(),
             "--minutes", "60", "--report", report.string(), "--quiet"},
            c.signal, dir.path());
        EXPECT_EQ(e.status, c.status) << e.err;
        EXPECT_EQ(e.err.rfind("folkvale simulate: interrupted by " + c.name + " at ", 0), 0u)
            << e.err;
        EXPECT_NE(e.err.find("covers the time run"), std::string::npos) << e.err;
        std::ifstream in(report / "summary.json");
        ASSERT_TRUE(in);
        const auto summary = nlohmann::json::parse(in);
        EXPECT_EQ(summary["interrupted"], true);
        EXPECT_LT(summary["game_seconds"].get<double>(), 3600.0);
    }
}

}  // namespace
