#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/class_wide.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/prefs/prefs.hpp"

namespace prefs_test {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// True when some logged error names the file and says what happened to it.
inline bool errorLoggedAbout(const fs::path& file, std::string_view what) {
    for (const auto& line : platform::Debug::capturedTexts(platform::LogLevel::Error)) {
        if (line.find(file.string()) != std::string::npos && line.find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Every test gets a folder of its own (tests run as parallel processes) and a store file in
// it; the user's data folder is pointed into it too, so no test touches the real one.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetClassWideState();
        ::unsetenv("FOLKVALE_PREFS");
        std::string pattern = (fs::temp_directory_path() / "folkvale-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite3";
        platform::Application::setPersistentDataPath(dir / "data");
    }

    void TearDown() override {
        platform::resetClassWideState();
        ::unsetenv("FOLKVALE_PREFS");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    fs::path file;
};

}  // namespace prefs_test
