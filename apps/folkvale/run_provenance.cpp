/*
 * Collects the command line, SHA-256 digests of the inputs, the time and the host name for a run's
 * summary. templates sees only what is loaded when it is called, so it belongs at the end of a
 * run, while ofInputs needs nothing loaded.
 */
#include "apps/folkvale/run_provenance.hpp"

#include <unistd.h>

#include <array>
#include <chrono>
#include <ctime>

#include "apps/folkvale/file_digest.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/resources.hpp"

namespace folkvale {

namespace {

// A file that cannot be digested gives an empty string and the reason is dropped, so a missing
// digest does not stop a run.
std::string digestOf(const std::filesystem::path& file) {
    std::string error;
    auto digest = FileDigest::sha256(file, error);
    return digest ? *digest : std::string();
}

}  // namespace

RunSummary::Provenance RunProvenance::ofInputs(const std::vector<std::string>& commandLine,
                                               const std::filesystem::path& sceneFile,
                                               const std::string& populationFile) {
    RunSummary::Provenance p;
    p.commandLine = commandLine;
    if (!sceneFile.empty()) p.sceneSha256 = digestOf(sceneFile);
    if (!populationFile.empty()) p.populationSha256 = digestOf(populationFile);
    return p;
}

std::vector<std::pair<std::string, std::string>> RunProvenance::templates() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& path : platform::Resources::loadedPaths<platform::ObjectTemplate>())
        out.emplace_back(path, digestOf(platform::Resources::findFile(path, {".json"})));
    return out;
}

std::string RunProvenance::nowUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text.data();
}

std::string RunProvenance::host() {
    std::array<char, 256> name{};
    // One byte is held back and stays zero, so the name is terminated even if it was cut short.
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

}  // namespace folkvale
