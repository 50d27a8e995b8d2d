/*
 * Turns scene files into live objects in the World and decides when a new scene may replace the
 * current one. A request is read and parsed into a SceneDescription straight away, and only the
 * switch to it can wait. It goes directly to load, into the single pending_ slot, or into the
 * async_ queue with a frame countdown. releaseLoads and processPending empty these later, and
 * every route ends in load, which clears the old scene, fills active_ and builds the objects
 * through a SceneReader.
 */
#include "platform/core/scene_manager.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace platform {

// Apart from text that is not JSON, a problem costs only the part it is in: the message goes to
// errors, that part keeps its default and the scene is still returned. A result therefore does not
// mean that errors is empty.
std::optional<SceneDescription> SceneDescription::parse(const std::string& text, const std::string& file,
                                                        std::vector<std::string>& errors) {
    std::string error;
    auto parsed = parseJson(text, file, error);
    if (!parsed) {
        errors.push_back(error);
        return std::nullopt;
    }
    const nlohmann::json& j = *parsed;
    SceneDescription scene;
    scene.file = file;
    // The file name stands in until a "name" string is found: "scenes/Town.json" gives "Town".
    // load looks up the build index by this name, so a differing "name" decides what is found
    // there.
    scene.name = std::filesystem::path(file).stem().string();
    if (!j.is_object()) {
        errors.push_back(file + ": a scene must be a JSON object with \"objects\"");
        return scene;
    }
    if (auto it = j.find("name"); it != j.end() && it->is_string()) scene.name = it->get<std::string>();
    if (auto it = j.find("objects"); it != j.end()) {
        if (!it->is_array()) {
            errors.push_back(file + ": \"objects\" must be a list");
        } else {
            for (const auto& o : *it) scene.objects.push_back(parseObjectDescription(o, file, errors));
        }
    }
    if (auto it = j.find("population"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            scene.population = it->get<std::string>();
        else
            errors.push_back("\"" + file + "\": \"population\" must name a population file of the assets, "
                             "as \"Folkvale/population\"");
    }
    if (auto it = j.find("layerCollisions"); it != j.end()) {
        // An empty list passes, since all_of holds for no elements; it describes a layer that
        // meets no other.
        const auto namesList = [](const nlohmann::json& v) {
            return v.is_array() && std::all_of(v.begin(), v.end(), [](const nlohmann::json& n) {
                       return n.is_string() && !n.get<std::string>().empty();
                   });
        };
        if (!it->is_object()) {
            errors.push_back(file + ": \"layerCollisions\" must map a layer to the layers it meets");
        } else {
            for (const auto& [layer, meets] : it->items()) {
                if (layer.empty() || !namesList(meets)) {
                    errors.push_back(file + ": \"layerCollisions\": \"" + layer +
                                     "\" must give a list of layer names");
                    // Only the faulty entry is dropped, and its layer then counts as not named.
                    continue;
                }
                scene.layerCollisions[layer] = meets.get<std::vector<std::string>>();
            }
        }
    }
    return scene;
}

// The list is read from disk on each call. A missing file gives an empty list without a message,
// while an unreadable or malformed one is logged too.
std::vector<std::string> SceneManager::buildScenes() {
    auto file = Resources::findFile("scenes/build", {".json"});
    if (file.empty()) return {};
    std::string error;
    auto text = Resources::readFile(file, error);
    if (!text) {
        Debug::logError(error);
        return {};
    }
    auto j = parseJson(*text, file.string(), error);
    if (!j) {
        Debug::logError(error);
        return {};
    }
    // Both a missing "scenes" and one that is not a list of strings throw here.
    try {
        return j->at("scenes").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        Debug::logError(file.string() + ": not a list of scenes: " + e.what());
        return {};
    }
}

// A slash or a ".json" ending makes the argument a file path, used as it stands; "Town" is looked
// up as "scenes/Town". A bare ".json" is only five characters long and counts as a name.
std::optional<SceneDescription> SceneManager::read(std::string_view nameOrFile) {
    std::filesystem::path file;
    bool isFile = nameOrFile.find('/') != std::string_view::npos ||
                  (nameOrFile.size() > 5 && nameOrFile.substr(nameOrFile.size() - 5) == ".json");
    if (isFile) {
        file = std::string(nameOrFile);
    } else {
        file = Resources::findFile("scenes/" + std::string(nameOrFile), {".json"});
    }
    if (file.empty() || !std::filesystem::is_regular_file(file)) {
        Debug::logError("Scene '" + std::string(nameOrFile) +
                        "' couldn't be loaded because it has not been added to the build settings "
                        "or the AssetBundle has not been loaded.");
        return std::nullopt;
    }
    std::string error;
    auto text = Resources::readFile(file, error);
    if (!text) {
        Debug::logError(error);
        return std::nullopt;
    }
    std::vector<std::string> errors;
    auto scene = SceneDescription::parse(*text, file.string(), errors);
    for (const auto& e : errors) Debug::logError(e);
    return scene;
}

// True means the description could be read, not that the scene is already in place. A later
// request overwrites a waiting one, so the last one asked for wins.
bool SceneManager::loadScene(std::string_view nameOrFile) {
    auto scene = read(nameOrFile);
    if (!scene) return false;
    if (world_.inFrame() || holds_ > 0) {
        pending_ = std::move(*scene);
    } else {
        load(*scene);
    }
    return true;
}

void SceneManager::releaseLoads() {
    // Holds nest: with two, the first release goes from 2 to 1 and returns. Inside a frame the
    // scene stays in pending_ for processPending.
    if (--holds_ > 0 || world_.inFrame() || !pending_) return;
    SceneDescription scene = std::move(*pending_);
    // Emptied before load, so that a request stored while the scene is being built is not wiped
    // afterwards.
    pending_.reset();
    load(scene);
}

bool SceneManager::loadScene(int buildIndex) {
    auto names = buildScenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) {
        Debug::logError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded: it is not in the build settings.");
        return false;
    }
    return loadScene(names[static_cast<std::size_t>(buildIndex)]);
}

// Gives null when the scene cannot be read. Otherwise the operation is shared with the caller, who
// watches progress and may hold back activation through it.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view nameOrFile) {
    auto scene = read(nameOrFile);
    if (!scene) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    async_.push_back({std::move(*scene), op, asyncFrames_});
    return op;
}

void SceneManager::load(const SceneDescription& scene) {
    world_.clearSceneObjects();
    active_.name = scene.name;
    active_.file = scene.file;
    // Loading the same scene twice gives two different handles, so a handle tells one load from
    // another.
    active_.handle = nextHandle_++;
    active_.population = scene.population;
    active_.layerCollisions = scene.layerCollisions;
    auto names = buildScenes();
    auto it = std::find(names.begin(), names.end(), scene.name);
    active_.buildIndex = it == names.end() ? -1 : static_cast<int>(it - names.begin());

    // The order matters: all objects are built, then finish resolves references between them, and
    // only then is construction ended.
    world_.beginConstruction();
    SceneReader reader(world_, scene.file.empty() ? scene.name : scene.file);
    for (const auto& o : scene.objects) reader.build(o, nullptr);
    reader.finish();
    // Services (the navigation mesh) are ready before any component awakes.
    world_.notifySceneLoaded();
    world_.endConstruction();
}

void SceneManager::processPending() {
    for (auto& a : async_) {
        if (a.framesLeft > 0) {
            --a.framesLeft;
            // With 5 frames the first call leaves 4 and gives 0.9 * 1 / 5 = 0.18; the fifth gives
            // 0.9 and may activate the scene in the same call.
            a.operation->progress = 0.9f * static_cast<float>(asyncFrames_ - a.framesLeft) /
                                    static_cast<float>(asyncFrames_);
        }
    }
    // The first finished background load whose activation is allowed replaces the scene.
    for (std::size_t i = 0; i < async_.size(); ++i) {
        auto& a = async_[i];
        if (a.framesLeft == 0 && a.operation->allowSceneActivation) {
            // Operation and scene are taken out first, because erase invalidates a and load may
            // lead to new entries in async_.
            auto op = a.operation;
            SceneDescription scene = std::move(a.scene);
            async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
            load(scene);
            op->progress = 1.0f;
            op->isDone = true;
            // One activation per call; other finished loads wait for a later one. A load held back
            // does not block those behind it.
            break;
        }
    }
    // Runs after the background load, so when both are due the pending scene is the one that
    // remains.
    if (pending_) {
        SceneDescription scene = std::move(*pending_);
        pending_.reset();
        load(scene);
    }
}

}  // namespace platform
