/*
 * Checks that AtomicFile::write either replaces a file completely or leaves what was there
 * untouched. Both outcomes must also clear away the temporary file, whose path temporaryFor gives.
 */
#include "platform/core/atomic_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/file_size_limit.hpp"
#include "support/world_test.hpp"

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    testing_support::TempDir dir;
    // The old text is longer than the new one, so a write over it in place would leave a tail
    // behind.
    const auto file = dir.write("a.xml", "earlier, and longer than what replaces it");
    std::string error;
    ASSERT_TRUE(AtomicFile::write(file, "new", error)) << error;
    EXPECT_EQ(readAll(file), "new");
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryFor(file)));
}

TEST(AtomicFileTest, AWriteCutShortByAFullDiskLeavesTheEarlierFileWhole) {
    testing_support::TempDir dir;
    const auto file = dir.write("a.xml", "earlier export");
    std::string error;
    {
        // A limit of 100 bytes makes the 5000-byte write fail partway, standing in for a full
        // disk. The inner block confines the limit to this one write.
        const testing_support::FileSizeLimit fullAfter(100);
        EXPECT_FALSE(AtomicFile::write(file, std::string(5000, 'x'), error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(readAll(file), "earlier export");
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryFor(file)));
}

TEST(AtomicFileTest, AFolderInTheWayIsAFailureWithItsReason) {
    testing_support::TempDir dir;
    const auto target = dir.path() / "folder";
    // A directory cannot be replaced by a file, so the write must fail and the folder stay.
    fs::create_directories(target);
    std::string error;
    EXPECT_FALSE(AtomicFile::write(target, "text", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryFor(target)));
}

}  // namespace
