/*
 * Checks which paths Resources::readFile accepts and what it says about the others. The test makes
 * one real example of several kinds of file in a temporary folder, adds two system devices, and
 * runs them all through one table.
 */
#include "platform/core/resources.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/input_limits.hpp"
#include "support/world_test.hpp"

namespace platform {
namespace {

struct InputFileCase {
    std::string path;
    // What follows the quoted path at the start of the error.
    std::string message;  // empty: read
};

// Only regular files are read, and only up to the cap: a FIFO, a device, a socket or a
// folder is refused before anything could block on it or read without end.
TEST(ResourcesReadFileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    testing_support::TempDir dir;
    const std::string plain = dir.write("plain.txt", "hello").string();
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that opened it first would hang the test.
    const std::string fifo = (dir.path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.write("huge.txt", "").string();
    // Grows the empty file to one byte over the cap without writing that much data from the test.
    std::filesystem::resize_file(huge, InputLimits::kMaxFileBytes + 1);
    const std::string socketPath = (dir.path() / "sock").string();
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed above, and copying at most one byte less than the field keeps the
    // last zero as terminator.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::vector<InputFileCase> table = {
        {plain, ""},
        {(dir.path() / "gone.txt").string(), "does not exist"},
        {dir.path().string(), "is a folder, not a file"},
        {fifo, "is a FIFO, not a file"},
        {socketPath, "is a socket, not a file"},
        {"/dev/zero", "is a device, not a file"},
        {"/dev/urandom", "is a device, not a file"},
        {huge, "is larger than 64 MB"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.path);
        std::string error;
        auto text = Resources::readFile(c.path, error);
        if (c.message.empty()) {
            // Stops here on failure, because the next line reads the text.
            ASSERT_TRUE(text) << error;
            EXPECT_EQ(*text, "hello");
        } else {
            EXPECT_FALSE(text);
            EXPECT_EQ(error.rfind("\"" + c.path + "\" " + c.message, 0), 0u) << error;
        }
    }
    ::close(s);
}

}  // namespace
}  // namespace platform
