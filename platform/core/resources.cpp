/*
 * Finds asset files under a single root folder and reads them whole, within a size cap. assetsRoot
 * picks the root, findFile joins a relative path and tries extensions under it, and readFile
 * returns the bytes or an error text. TextAsset::loadResource chains the last two. A shared cache
 * of loaded assets is emptied whenever the root override is set or reset.
 */
#include "platform/core/resources.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/core/debug.hpp"
#include "platform/core/input_limits.hpp"

namespace platform {

namespace {

std::optional<std::filesystem::path>& rootOverride() {
    // An unset optional means no override, in which case assetsRoot goes on to its other sources.
    static std::optional<std::filesystem::path> root;
    return root;
}

}  // namespace

std::map<Resources::Key, std::shared_ptr<const void>>& Resources::cache() {
    static std::map<Key, std::shared_ptr<const void>> c;
    return c;
}

std::filesystem::path Resources::installedAssets() {
    // An installed program sits in <prefix>/bin, its assets in <prefix>/share/folkvale/assets.
    static const std::filesystem::path installed = [] {
        std::error_code ec;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::filesystem::path();
        const auto assets =
            (program.parent_path() / ".." / "share" / "folkvale" / "assets").lexically_normal();
        return std::filesystem::is_directory(assets, ec) ? assets : std::filesystem::path();
    }();
    return installed;
}

std::filesystem::path Resources::assetsRoot() {
    // The first match wins: explicit override, installed folder, environment variable, then the
    // build-time default. The variable therefore has no effect when an installed folder exists.
    if (rootOverride()) return *rootOverride();
    if (auto installed = installedAssets(); !installed.empty()) return installed;
    if (const char* env = std::getenv("FOLKVALE_ASSETS"); env && *env) return env;
    return FOLKVALE_ASSETS_DIR;
}

void Resources::setAssetsRoot(std::filesystem::path root) {
    rootOverride() = std::move(root);
    // Cached assets came from the previous root, so keeping them would mix two asset sets.
    unloadAll();
}

// Drops only the cache's own references; an asset still held elsewhere through a shared_ptr stays
// alive.
void Resources::unloadAll() { cache().clear(); }

void Resources::resetClassWide() {
    rootOverride().reset();
    unloadAll();
}

std::filesystem::path Resources::findFile(std::string_view path,
                                          std::initializer_list<std::string_view> extensions) {
    // Resource paths never climb out of the assets folder.
    std::filesystem::path relative(path);
    for (const auto& part : relative)
        if (part == "..") return {};
    // Joining an absolute path with / would discard the assets root altogether.
    if (relative.is_absolute()) return {};
    std::filesystem::path base = assetsRoot() / relative;
    for (auto ext : extensions) {
        std::filesystem::path candidate = base;
        // Appends text rather than replacing an extension, so "door.v2" with ".txt" becomes
        // "door.v2.txt". The order of the extensions decides which file wins.
        candidate += std::string(ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> Resources::readFile(const std::filesystem::path& file,
                                               std::string& error) {
    const std::string name = "\"" + file.string() + "\"";
    struct stat info {};
    // Checking before the open lets a folder or device be refused by name without opening it. The
    // error text is set only on failure.
    if (::stat(file.c_str(), &info) != 0) {
        error = errno == ENOENT ? name + " does not exist"
                                : "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = name + " is " + kindOf(info.st_mode) + ", not a file";
        return std::nullopt;
    }
    // Non-blocking, in case the path was swapped for a FIFO since: open never waits for a
    // writer, and the check on the open descriptor refuses it.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    // fstat looks at the file actually opened, which may differ from the one the path named a
    // moment ago. A failed open leaves fd at -1, which the destructor skips.
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = name + " is " + kindOf(info.st_mode) + ", not a file";
        return std::nullopt;
    }
    constexpr std::size_t cap = InputLimits::kMaxFileBytes;
    const auto tooLarge = [&] {
        error = name + " is larger than " + std::to_string(cap / (1024 * 1024)) +
                " MB, more than any input file the program reads";
    };
    // Refuses an oversized file before any of it is read into memory.
    if (static_cast<std::uintmax_t>(info.st_size) > cap) {
        tooLarge();
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + name + ": " + std::strerror(errno);
            return std::nullopt;
        }
        // End of file. An empty file thus returns an empty string, which is distinct from the
        // nullopt of a failure.
        if (n == 0) break;
        // A file that grows while it is read is held to the same cap.
        if (text.size() + static_cast<std::size_t>(n) > cap) {
            tooLarge();
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::shared_ptr<TextAsset> TextAsset::loadResource(const std::string& path) {
    // With several matches, ".txt" comes before ".json". The final empty extension lets a path
    // that already includes its extension match as it stands.
    auto file = Resources::findFile(path, {".txt", ".xml", ".json", ".csv", ".bytes", ""});
    if (file.empty()) return nullptr;
    std::string error;
    auto text = Resources::readFile(file, error);
    if (!text) {
        // An unreadable file is logged, while one that was not found returns null silently above.
        Debug::logError(error);
        return nullptr;
    }
    return std::make_shared<TextAsset>(TextAsset{path, file.string(), std::move(*text)});
}

}  // namespace platform
