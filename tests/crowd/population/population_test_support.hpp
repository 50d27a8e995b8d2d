#pragma once

#include <gtest/gtest.h>

#include <string>

#include "crowd/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/world.hpp"
#include "support/world_test.hpp"

namespace crowd::test_support {

// A fresh crowd for each test: every class-wide state of the engine and the crowd reset,
// the crowd's component types registered, a headless World at 60 frames/s.
class CrowdTest : public ::testing::Test {
protected:
    CrowdTest() {
        resetClassWideState();
        registerComponentTypes();
    }
    ~CrowdTest() override { resetClassWideState(); }

    // Error lines of the debug log that contain text.
    static int errorsContaining(const std::string& text) {
        int n = 0;
        for (const auto& e : platform::Debug::captured())
            if (e.level == platform::LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
        return n;
    }
    static int errorCount() {
        int n = 0;
        for (const auto& e : platform::Debug::captured())
            if (e.level == platform::LogLevel::Error || e.level == platform::LogLevel::Exception)
                ++n;
        return n;
    }

    platform::World world;
};

}  // namespace crowd::test_support
