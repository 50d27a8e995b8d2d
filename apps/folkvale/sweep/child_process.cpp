/*
 * Launches other programs and collects their exit statuses in two ways. A background child is
 * launched by start with its output going to a file, and is later collected by waitAny; run
 * launches one child, captures its standard output through a pipe and blocks until it ends. Both
 * give the child an empty standard input and reduce its end to one integer through statusOf.
 * Because waitAny collects any child of this process, it must not poll while run is waiting in
 * another thread.
 */
#include "apps/folkvale/sweep/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>

extern char** environ;

namespace folkvale {

namespace {

// The pointers borrow the strings' own storage, so argv must outlive the result and stay unchanged
// until the spawn. The closing null marks the end of the list for the spawn call.
std::vector<char*> pointers(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// An exit code is returned as it is, and death by a signal as 128 plus its number, as shells do:
// SIGKILL, 9, gives 137.
int statusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return 1;
}

// Files the child opens itself, so nothing of ours leaks into it.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    // Copying is barred because two owners would destroy the same actions.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// A group of its own: a Ctrl-C at the terminal reaches the sweep alone, which passes it on
// once (a run that got it twice would stop at once, without its report).
class OwnProcessGroup {
public:
    OwnProcessGroup() {
        posix_spawnattr_init(&attributes_);
        // The group set below takes effect only with this flag. Group 0 means a new group whose id
        // is the child's own pid.
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes_, 0);
    }
    ~OwnProcessGroup() { posix_spawnattr_destroy(&attributes_); }
    OwnProcessGroup(const OwnProcessGroup&) = delete;
    OwnProcessGroup& operator=(const OwnProcessGroup&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

}  // namespace

std::optional<pid_t> ChildProcess::start(const std::vector<std::string>& argv,
                                         const std::filesystem::path& output, std::string& error) {
    FileActions actions;
    const std::string out = output.string();
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of standard output: it copies that descriptor, so both streams share
    // one file and one write position.
    posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    OwnProcessGroup group;
    auto args = pointers(argv);
    pid_t pid = 0;
    // The program is taken as a path, without a PATH search, unlike in run. The call returns its
    // error number directly, so the message uses that and not errno.
    const int failed = posix_spawn(&pid, args[0], actions.get(), group.get(), args.data(), environ);
    if (failed != 0) {
        error = "cannot start \"" + argv[0] + "\": " + std::strerror(failed);
        return std::nullopt;
    }
    return pid;
}

// Three outcomes: a pid with its status when a child has ended, nothing when the time is up, and
// pid -1 when waitpid fails, as when no children are left. The check comes before the deadline
// test, so 0 seconds still polls once.
std::optional<std::pair<pid_t, int>> ChildProcess::waitAny(double seconds) {
    constexpr auto kPoll = std::chrono::milliseconds(50);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int raw = 0;
        const pid_t pid = ::waitpid(-1, &raw, WNOHANG);
        if (pid > 0) return std::make_pair(pid, statusOf(raw));
        if (pid < 0 && errno != EINTR) return std::make_pair(pid_t{-1}, 0);
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(kPoll);
    }
}

std::optional<int> ChildProcess::run(const std::vector<std::string>& argv, std::string& output,
                                     std::string& error) {
    int pipeEnds[2];
    // Close-on-exec keeps the pipe's original ends out of the child; the copy made on its standard
    // output stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    auto args = pointers(argv);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        error = "cannot start \"" + argv[0] + "\": " + std::strerror(failed);
        return std::nullopt;
    }
    char buffer[4096];
    ssize_t n = 0;
    // Reading ends at 0, once every write end is closed, which is why the parent closes its own
    // first. The pipe is drained before waiting, since a child blocked on a full pipe would never
    // exit. Text is appended to whatever output already holds.
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    return statusOf(raw);
}

std::filesystem::path ChildProcess::self() {
    std::error_code ec;
    // With an error code passed in, a failed read gives an empty path instead of an exception.
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

}  // namespace folkvale
