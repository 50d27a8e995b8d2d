/*
 * Checks the SHA-256 digest of bytes in memory and of files, and what a file that is not there
 * gives.
 */
#include "apps/folkvale/file_digest.hpp"

#include <gtest/gtest.h>

#include "support/world_test.hpp"

namespace {

using folkvale::FileDigest;

TEST(FileDigestTest, Sha256OfBytesAndFilesIsTheStandardOne) {
    // The test vectors of FIPS 180-2.
    EXPECT_EQ(FileDigest::sha256(std::string_view("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A default string_view has a null data pointer and length 0; it must still give the digest of
    // the empty message.
    EXPECT_EQ(FileDigest::sha256(std::string_view()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    testing_support::TempDir dir;
    // Longer than one read of the file.
    const std::string big(200000, 'x');
    const auto file = dir.write("big.txt", big);
    std::string error;
    // Both sides hash the same 200000 bytes, so a chunk lost or repeated while reading the file
    // would make them differ.
    EXPECT_EQ(FileDigest::sha256(file, error), FileDigest::sha256(std::string_view(big))) << error;

    EXPECT_FALSE(FileDigest::sha256(dir.path() / "gone.txt", error).has_value());
    EXPECT_NE(error.find("gone.txt"), std::string::npos) << error;
}

}  // namespace
