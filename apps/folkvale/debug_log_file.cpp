#include "apps/folkvale/debug_log_file.hpp"

#include <spdlog/common.h>
#include <spdlog/sinks/basic_file_sink.h>

#include "platform/core/debug.hpp"

namespace folkvale {

bool DebugLogFile::open(const std::filesystem::path& file, std::string& error) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        sink->set_pattern("[%l] %v");
        sink->set_level(spdlog::level::trace);
        platform::Debug::addSink(sink);
        sink_ = std::move(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        error = "cannot write \"" + file.string() + "\": " + e.what();
        return false;
    }
}

void DebugLogFile::flush() {
    if (sink_) sink_->flush();
}

}  // namespace folkvale
