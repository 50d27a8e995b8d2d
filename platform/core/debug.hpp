#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/vector3.hpp"

namespace spdlog {
class logger;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace platform {

enum class LogLevel { Log, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// A line drawn in the scene view for debugging; kept so tests and viewers can read it.
struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color;
    float duration;
};

// The engine's debug log. Every line is kept in a capture (read by tests and tools) and
// forwarded to spdlog sinks; headless runs add no console sink unless asked.
class Debug {
public:
    static void log(std::string_view text);
    static void logWarning(std::string_view text);
    static void logError(std::string_view text);
    static void logException(const std::exception& e);
    static void logException(std::string_view what);

    static void drawLine(const Vector3& start, const Vector3& end, const Color& color = Color::white(),
                         float duration = 0.0f);
    static void drawRay(const Vector3& start, const Vector3& dir, const Color& color = Color::white(),
                        float duration = 0.0f);

    // The capture keeps at most this many lines (oldest dropped); sinks see every line.
    static void setCaptureLimit(std::size_t lines);
    static const std::deque<LogEntry>& captured();
    static std::vector<std::string> capturedTexts(LogLevel level);
    static bool contains(std::string_view text);  // any captured line equal to text
    static std::size_t count(std::string_view text);
    static void clearCapture();

    static const std::deque<DebugLine>& lines();
    static void clearLines();

    static void addSink(std::shared_ptr<spdlog::sinks::sink> sink);
    static void removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
    static void echoToConsole(bool on);

    // Clears captures and sinks; called by the class-wide reset.
    static void resetClassWide();

private:
    static void write(LogLevel level, std::string_view text);
};

}  // namespace platform
