#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

// A text file from the assets.
struct TextAsset {
    std::string path;  // resource path, without extension
    std::string file;  // the file it came from
    std::string text;

    static std::shared_ptr<TextAsset> loadResource(const std::string& path);
};

// Assets by resource path ("Folkvale/population", "templates/Citizen"): a path below the
// assets folder without its extension. Each resource type T provides
//   static std::shared_ptr<T> loadResource(const std::string& path);
// and loaded resources are cached per type and path.
class Resources {
public:
    template <class T>
    static std::shared_ptr<const T> load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        auto& c = cache();
        if (auto it = c.find(key); it != c.end()) return std::static_pointer_cast<const T>(it->second);
        std::shared_ptr<const T> loaded = T::loadResource(path);
        if (loaded) c[key] = loaded;
        return loaded;
    }

    // The paths of the resources of type T loaded (and cached) so far, in path order.
    template <class T>
    static std::vector<std::string> loadedPaths() {
        std::vector<std::string> paths;
        for (const auto& [key, resource] : cache())
            if (key.first == std::type_index(typeid(T))) paths.push_back(key.second);
        return paths;
    }

    // The file for a resource path: the first existing one among the given extensions.
    static std::filesystem::path findFile(std::string_view path,
                                          std::initializer_list<std::string_view> extensions);
    // The one way input files are read: only a regular file (never a FIFO, device, socket or
    // folder, which are refused before anything blocks on them) of at most
    // InputLimits::kMaxFileBytes. On failure, nothing and `error` says why, naming the file.
    static std::optional<std::string> readFile(const std::filesystem::path& file,
                                               std::string& error);

    // The assets folder, the first of: the one set with setAssetsRoot; the installed one
    // next to the program (<prefix>/share/folkvale/assets beside <prefix>/bin/<program>);
    // FOLKVALE_ASSETS if set; the source tree's the build was made from.
    static std::filesystem::path assetsRoot();
    // The installed assets next to the program; empty when it is not installed.
    static std::filesystem::path installedAssets();
    static void setAssetsRoot(std::filesystem::path root);
    static void unloadAll();

    static void resetClassWide();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<const void>>& cache();
};

}  // namespace platform
