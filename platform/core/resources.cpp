#include "platform/core/resources.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform {

namespace {

std::optional<std::filesystem::path>& rootOverride() {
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
    if (rootOverride()) return *rootOverride();
    if (auto installed = installedAssets(); !installed.empty()) return installed;
    if (const char* env = std::getenv("FOLKVALE_ASSETS"); env && *env) return env;
    return FOLKVALE_ASSETS_DIR;
}

void Resources::setAssetsRoot(std::filesystem::path root) {
    rootOverride() = std::move(root);
    unloadAll();
}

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
    if (relative.is_absolute()) return {};
    std::filesystem::path base = assetsRoot() / relative;
    for (auto ext : extensions) {
        std::filesystem::path candidate = base;
        candidate += std::string(ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::optional<std::string> Resources::readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::shared_ptr<TextAsset> TextAsset::loadResource(const std::string& path) {
    auto file = Resources::findFile(path, {".txt", ".xml", ".json", ".csv", ".bytes", ""});
    if (file.empty()) return nullptr;
    auto text = Resources::readFile(file);
    if (!text) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{path, file.string(), std::move(*text)});
}

}  // namespace platform
