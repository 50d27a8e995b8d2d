#include "apps/folkvale/plot_file.hpp"

#include <gtest/gtest.h>
#include <plplot.h>

#include "platform/core/atomic_file.hpp"
#include "support/world_test.hpp"

namespace {

namespace fs = std::filesystem;
using folkvale::PlotFile;

bool draw(const fs::path& file, std::string& error) {
    PlotFile plot;
    if (!plot.open(file, 400, 300, {{255, 255, 255}, {0, 0, 0}}, error)) return false;
    pladv(0);
    plvpor(0.1, 0.9, 0.1, 0.9);
    plwind(0, 1, 0, 1);
    plcol0(1);
    plbox("bcnst", 0, 0, "bcnst", 0, 0);
    return plot.close(error);
}

TEST(PlotFileTest, APictureIsWrittenWholeOrIsAFailureThatKeepsTheEarlierOne) {
    for (const char* name : {"picture.png", "picture.svg"}) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        const fs::path file = dir.path() / name;
        std::string error;
        ASSERT_TRUE(draw(file, error)) << error;
        const auto size = fs::file_size(file);
        EXPECT_FALSE(fs::exists(platform::AtomicFile::temporaryFor(file)));

        // The earlier picture stays when the next one cannot be written (here a folder
        // stands where its temporary file goes; a full disk is atomic_file_test's). PLplot
        // itself is kept away from the failure: it draws in memory.
        fs::create_directories(platform::AtomicFile::temporaryFor(file));
        EXPECT_FALSE(draw(file, error));
        EXPECT_EQ(error.rfind("cannot write \"" + file.string() + "\": ", 0), 0u) << error;
        fs::remove(platform::AtomicFile::temporaryFor(file));
        EXPECT_EQ(fs::file_size(file), size);
    }
}

}  // namespace
