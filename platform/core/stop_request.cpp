#include "platform/core/stop_request.hpp"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t caught = 0;
struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

void note(int signal) { caught = signal; }

}  // namespace

StopRequest::StopRequest() {
    caught = 0;
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // The handler goes after the first signal, so a second one stops the program outright.
    action.sa_flags = SA_RESETHAND;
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
