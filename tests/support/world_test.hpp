#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/world.hpp"

namespace testing_support {

// A fresh engine for each test: class-wide state reset, a headless World at 60 frames/s.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() { platform::resetClassWideState(); }
    ~WorldTest() override { platform::resetClassWideState(); }

    platform::World world;
};

// A folder of its own for a test, removed afterwards.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("folkvale-test-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directories(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
