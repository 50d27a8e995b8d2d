/*
 * Turns what --scene names into a parsed scene that a crowd run can load. resolve looks a name up
 * in the assets or takes a file as given, reads and parses it, strips the game's own components
 * and screens, then finds the population file the scene names. A failure on the way ends it with
 * nullopt and one message in error, so a caller that holds a SceneChoice has a scene that parsed
 * without problems.
 */
#include "apps/folkvale/scene_choice.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "apps/folkvale/text_file.hpp"
#include "game/class_wide.hpp"
#include "platform/class_wide.hpp"
#include "platform/core/closest_names.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/resources.hpp"

namespace folkvale {

namespace {

// The game's own components (its scripts, its scenery): a crowd run of a game scene leaves
// them out and keeps what the engine and the crowd know.
const std::set<std::string, std::less<>>& gameScriptTypes() {
    // Built at the first call and kept. The platform's types are registered first, so that what
    // the game's registration adds on top is the game's alone and the engine's components stay in
    // the scene.
    static const std::set<std::string, std::less<>> types = [] {
        platform::registerComponentTypes();
        const auto added = platform::ComponentRegistry::typesAddedBy(game::registerComponentTypes);
        return std::set<std::string, std::less<>>(added.begin(), added.end());
    }();
    return types;
}

// Leaves out the game's components; true when there were some.
bool leaveOutGameScripts(std::vector<platform::ObjectDescription>& objects) {
    bool found = false;
    for (platform::ObjectDescription& o : objects) {
        // The erase stands left of the || so that it runs on every object; with found first it
        // would be skipped once one script had been met. The recursion below keeps the same order
        // for the same reason.
        found = std::erase_if(o.components, [](const platform::ComponentDescription& c) {
                    return gameScriptTypes().contains(c.type);
                }) > 0 || found;
        found = leaveOutGameScripts(o.children) || found;
    }
    return found;
}

// The game's screens (its canvases), which only its scripts drive and which would cover
// the town.
void leaveOutScreens(std::vector<platform::ObjectDescription>& objects) {
    // An object that holds a Canvas goes with its children, so the loop below descends only into
    // the objects that stay.
    std::erase_if(objects, [](const platform::ObjectDescription& o) {
        return std::any_of(o.components.begin(), o.components.end(),
                           [](const platform::ComponentDescription& c) { return c.type == "Canvas"; });
    });
    for (platform::ObjectDescription& o : objects) leaveOutScreens(o.children);
}

}  // namespace

bool SceneChoice::isFile(const std::string& nameOrFile) {
    // "Town" is a name; "Town.json" and "scenes/Town" are files. A bare ".json" is five characters
    // long and counts as a name.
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
            const auto folder = platform::Resources::assetsRoot() / "scenes";
            std::vector<std::string> names;
            // With the error code, a folder that cannot be opened throws nothing: names stays
            // empty and the message ends in "the scenes: none".
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
                if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
            std::sort(names.begin(), names.end());
            error = "no scene named \"" + nameOrFile + "\" in " + folder.string();
            if (const auto near = platform::ClosestNames::likely(nameOrFile, names); !near.empty())
                error += "; did you mean \"" + near + "\"?";
            std::string all;
            for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
            error += " (the scenes: " + (all.empty() ? std::string("none") : all) + ")";
            return std::nullopt;
        }
    }
    auto text = TextFile::read(choice.file_, error);
    if (!text) return std::nullopt;
    std::vector<std::string> problems;
    auto scene = platform::SceneDescription::parse(*text, choice.file_.string(), problems);
    // One problem is enough to refuse a scene that did parse; the first is the one reported.
    if (!scene || !problems.empty()) {
        error = problems.empty() ? "\"" + choice.file_.string() + "\" is not a scene"
                                 : problems.front();
        return std::nullopt;
    }
    choice.description_ = std::move(*scene);
    // Screens go only from a scene that had game scripts; another keeps its canvases.
    if (leaveOutGameScripts(choice.description_.objects)) leaveOutScreens(choice.description_.objects);
    // resource refers to the very string cleared below, so the lookup and the message have to come
    // before the clear.
    if (const std::string& resource = choice.description_.population; !resource.empty()) {
        choice.populationFile_ = platform::Resources::findFile(resource, {".xml"});
        if (choice.populationFile_.empty()) {
            error = "\"" + choice.file_.string() + "\": \"" + kPopulationKey + "\" names \"" +
                    resource + "\", which is no population file in " +
                    platform::Resources::assetsRoot().string();
            return std::nullopt;
        }
        // The run supplies the population itself (as "Folkvale/population"), this file or
        // the one --population gives.
        choice.description_.population.clear();
    }
    return choice;
}

}  // namespace folkvale
