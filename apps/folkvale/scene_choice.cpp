#include "apps/folkvale/scene_choice.hpp"

#include <nlohmann/json.hpp>
#include <vector>

#include "apps/folkvale/text_file.hpp"
#include "platform/core/resources.hpp"

namespace folkvale {

bool SceneChoice::isFile(const std::string& nameOrFile) {
    return nameOrFile.find('/') != std::string::npos ||
           (nameOrFile.size() > 5 && nameOrFile.ends_with(".json"));
}

std::string SceneChoice::shortName(const std::string& nameOrFile) {
    if (!isFile(nameOrFile)) return nameOrFile;
    return std::filesystem::path(nameOrFile).stem().string();
}

std::optional<SceneChoice> SceneChoice::resolve(const std::string& nameOrFile, std::string& error) {
    SceneChoice choice;
    if (isFile(nameOrFile)) {
        choice.file_ = nameOrFile;
    } else {
        choice.file_ = platform::Resources::findFile("scenes/" + nameOrFile, {".json"});
        if (choice.file_.empty()) {
            error = "no scene named \"" + nameOrFile + "\" in " +
                    (platform::Resources::assetsRoot() / "scenes").string();
            return std::nullopt;
        }
    }
    auto text = TextFile::read(choice.file_, error);
    if (!text) return std::nullopt;
    std::vector<std::string> problems;
    auto scene = platform::SceneDescription::parse(*text, choice.file_.string(), problems);
    if (!scene || !problems.empty()) {
        error = problems.empty() ? "\"" + choice.file_.string() + "\" is not a scene"
                                 : problems.front();
        return std::nullopt;
    }
    choice.description_ = std::move(*scene);
    const auto j = nlohmann::json::parse(*text, nullptr, false, true);
    if (const auto it = j.find(kPopulationKey); j.is_object() && it != j.end()) {
        const std::string where = "\"" + choice.file_.string() + "\": \"" + kPopulationKey + "\"";
        if (!it->is_string() || it->get<std::string>().empty()) {
            error = where + " must name a population file of the assets, as \"Folkvale/population\"";
            return std::nullopt;
        }
        const std::string resource = it->get<std::string>();
        choice.populationFile_ = platform::Resources::findFile(resource, {".xml"});
        if (choice.populationFile_.empty()) {
            error = where + " names \"" + resource + "\", which is no population file in " +
                    platform::Resources::assetsRoot().string();
            return std::nullopt;
        }
    }
    return choice;
}

}  // namespace folkvale
