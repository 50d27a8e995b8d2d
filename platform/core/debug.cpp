/*
 * Records log messages and debug lines in bounded queues and passes the messages on to whatever
 * sinks are attached. The log functions all go through write, which captures first and prints
 * second, so tests can read messages with no sink present. One shared state holds the queues, the
 * logger and the console sink, and resetClassWide returns it to its starting point.
 */
#include "platform/core/debug.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace platform {

namespace {

struct DebugState {
    std::deque<LogEntry> captured;
    std::deque<DebugLine> lines;
    std::size_t captureLimit = 200000;
    std::shared_ptr<spdlog::logger> logger = makeLogger();
    std::shared_ptr<spdlog::sinks::sink> console;

    // The logger starts without sinks, so nothing is printed until one is added. The pattern
    // passes the bare text, and the trace level lets all severities through.
    static std::shared_ptr<spdlog::logger> makeLogger() {
        auto l = std::make_shared<spdlog::logger>("debug");
        l->set_pattern("%v");
        l->set_level(spdlog::level::trace);
        return l;
    }
};

DebugState& debugState() {
    static DebugState s;
    return s;
}

// Drawn lines have a fixed cap of their own, apart from the adjustable one for messages.
constexpr std::size_t kLineLimit = 10000;

}  // namespace

void Debug::write(LogLevel level, std::string_view text) {
    auto& s = debugState();
    s.captured.push_back({level, std::string(text)});
    while (s.captured.size() > s.captureLimit) s.captured.pop_front();
    if (s.logger->sinks().empty()) return;
    switch (level) {
        // The text goes in as an argument, not as the format, so braces in a message are printed
        // as they are.
        case LogLevel::Log: s.logger->info("{}", text); break;
        case LogLevel::Warning: s.logger->warn("{}", text); break;
        // Both print as errors; the captured entry still tells them apart.
        case LogLevel::Error:
        case LogLevel::Exception: s.logger->error("{}", text); break;
    }
}

void Debug::log(std::string_view text) { write(LogLevel::Log, text); }
void Debug::logWarning(std::string_view text) { write(LogLevel::Warning, text); }
void Debug::logError(std::string_view text) { write(LogLevel::Error, text); }
void Debug::logException(const std::exception& e) { write(LogLevel::Exception, e.what()); }
void Debug::logException(std::string_view what) { write(LogLevel::Exception, what); }

// The duration is stored with the line but not acted on here: lines leave when newer ones push
// them out past the cap, or when cleared.
void Debug::drawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
    auto& l = debugState().lines;
    l.push_back({start, end, color, duration});
    while (l.size() > kLineLimit) l.pop_front();
}

void Debug::drawRay(const Vector3& start, const Vector3& dir, const Color& color, float duration) {
    drawLine(start, start + dir, color, duration);
}

// At least one entry is kept, so a limit of 0 becomes 1. Lowering the limit trims nothing by
// itself; the next write drops the oldest entries until the queue fits.
void Debug::setCaptureLimit(std::size_t lines) { debugState().captureLimit = std::max<std::size_t>(lines, 1); }
const std::deque<LogEntry>& Debug::captured() { return debugState().captured; }

std::vector<std::string> Debug::capturedTexts(LogLevel level) {
    std::vector<std::string> out;
    for (const auto& e : debugState().captured)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool Debug::contains(std::string_view text) { return count(text) > 0; }

// Compares whole messages: "door" does not count "door opened". Entries already pushed out by the
// limit are not counted.
std::size_t Debug::count(std::string_view text) {
    const auto& c = debugState().captured;
    return static_cast<std::size_t>(
        std::count_if(c.begin(), c.end(), [&](const LogEntry& e) { return e.text == text; }));
}

void Debug::clearCapture() { debugState().captured.clear(); }
const std::deque<DebugLine>& Debug::lines() { return debugState().lines; }
void Debug::clearLines() { debugState().lines.clear(); }

void Debug::addSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    debugState().logger->sinks().push_back(std::move(sink));
}

void Debug::removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    auto& sinks = debugState().logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

// Takes out the earlier console sink before adding a new one, so switching the echo on twice does
// not print each message twice. Sinks added through addSink are left alone.
void Debug::echoToConsole(bool on) {
    auto& s = debugState();
    auto& sinks = s.logger->sinks();
    if (s.console) {
        sinks.erase(std::remove(sinks.begin(), sinks.end(), s.console), sinks.end());
        s.console.reset();
    }
    if (on) {
        s.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        sinks.push_back(s.console);
    }
}

void Debug::resetClassWide() {
    auto& s = debugState();
    s.captured.clear();
    s.lines.clear();
    s.captureLimit = 200000;
    // Drops sinks from addSink as well, so a caller that wants its sink after a reset must add it
    // again.
    s.logger->sinks().clear();
    // Forgotten together with the sink list, so that console never names a sink the logger no
    // longer has.
    s.console.reset();
}

}  // namespace platform
