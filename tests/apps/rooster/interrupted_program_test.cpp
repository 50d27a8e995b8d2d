// The rooster program itself, interrupted: it stops at the end of a frame and closes its
// store.
#include <gtest/gtest.h>

#include <csignal>

#include "support/pending_signal.hpp"
#include "support/world_test.hpp"

namespace {

namespace fs = std::filesystem;

TEST(RoosterInterruptedTest, ASignalEndsTheRunWithItsStatusAndTheStoreClosedWhole) {
    for (const auto& c : testing_support::stopSignals()) {
        SCOPED_TRACE(c.name);
        // A new folder for each signal keeps the files of one run from satisfying the checks of
        // the next.
        testing_support::TempDir dir;
        const fs::path data = dir.path() / "data";
        const auto e = testing_support::runWithPendingSignal(
            ROOSTER_PROGRAM, {"--headless", "--frames", "100000", "--data", data.string()},
            c.signal, dir.path());
        EXPECT_EQ(e.status, c.status) << e.err;
        EXPECT_EQ(e.err, "rooster: interrupted by " + c.name + "\n");
        EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
        // SQLite keeps these two side files next to a database in write-ahead mode and removes
        // them when the last connection closes properly; finding either would mean the store was
        // not closed.
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-shm"));
    }
}

}  // namespace
