#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The signals that stop a run, with the exit status a program ends with and its name.
struct StopSignal {
    int signal;
    int status;
    std::string name;
};
inline const std::vector<StopSignal>& stopSignals() {
    static const std::vector<StopSignal> all = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}};
    return all;
}

struct Exit {
    int status = -1;
    std::string err;
};

// Runs the program with the signal already pending: it is blocked when the program starts
// and counts as soon as the program takes it over, so no clock decides when it lands.
inline Exit runWithPendingSignal(const std::string& program, const std::vector<std::string>& args,
                                int signal, const std::filesystem::path& dir) {
    sigset_t set, before;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &before);
    const std::filesystem::path errFile = dir / "stderr.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        std::string name = program;
        argv.push_back(name.data());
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

}  // namespace testing_support
