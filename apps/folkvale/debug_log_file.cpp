/*
 * Copies the engine's debug log into a file through an spdlog sink. open registers the sink with
 * platform::Debug and the destructor removes it; in between, the sink keeps its first write error
 * for failure to pass on.
 */
#include "apps/folkvale/debug_log_file.hpp"

#include <spdlog/common.h>
#include <spdlog/sinks/base_sink.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/core/debug.hpp"

namespace folkvale {

// A file sink that keeps its first failure instead of throwing it into whoever logged.
class LogFileSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    LogFileSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    ~LogFileSink() override {
        if (file_) std::fclose(file_);
    }

    std::optional<std::string> failure() {
        // base_sink holds this same mutex around sink_it_ and flush_, so the text is never read
        // while fail is setting it.
        std::lock_guard<std::mutex> lock(mutex_);
        return failure_;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // After a failure file_ is null, so this test has to come before the write.
        if (failure_) return;
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) fail();
    }
    void flush_() override {
        if (!failure_ && std::fflush(file_) != 0) fail();
    }

  private:
    void fail() {
        // The reason is taken before fclose, which may change errno.
        failure_ = "cannot write \"" + name_ + "\": " + std::strerror(errno);
        // Nothing more is written; what is buffered goes.
        std::fclose(file_);
        // Null keeps the destructor from closing the file a second time.
        file_ = nullptr;
    }

    std::FILE* file_;
    std::string name_;
    std::optional<std::string> failure_;
};

DebugLogFile::DebugLogFile() = default;

DebugLogFile::~DebugLogFile() {
    if (sink_) platform::Debug::removeSink(sink_);
}

bool DebugLogFile::open(const std::filesystem::path& file, std::string& error) {
    std::FILE* handle = std::fopen(file.c_str(), "wb");
    if (handle == nullptr) {
        error = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    auto sink = std::make_shared<LogFileSink>(handle, file.string());
    // Pattern and level are set before the sink is registered, so that even the first line has the
    // right form.
    sink->set_pattern("[%l] %v");
    sink->set_level(spdlog::level::trace);
    platform::Debug::addSink(sink);
    sink_ = std::move(sink);
    return true;
}

void DebugLogFile::flush() {
    if (sink_) sink_->flush();
}

std::optional<std::string> DebugLogFile::failure() const {
    return sink_ ? sink_->failure() : std::nullopt;
}

}  // namespace folkvale
