#include "platform/core/stop_request.hpp"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t caught = 0;
struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

std::atomic<const std::vector<std::string>*> leftBehind{nullptr};

// Only what is safe in a signal handler: unlink, rmdir, sigaction, raise.
void note(int signal) {
    if (caught != signal) {
        caught = signal;
        return;
    }
    if (const auto* paths = leftBehind.load())
        for (const auto& path : *paths)
            if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    raise(signal);
}

}  // namespace

StopRequest::StopRequest() {
    caught = 0;
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // A second signal of the same kind stops the program outright (see note).
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
    // A signal that arrived while they were blocked (before the program could note it)
    // counts now.
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGINT);
    sigaddset(&both, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &both, nullptr);
}

StopRequest::~StopRequest() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

int StopRequest::signal() { return caught; }

void StopRequest::removeOnSecondSignal(const std::vector<std::string>* paths) { leftBehind.store(paths); }

const char* StopRequest::name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

}  // namespace platform
