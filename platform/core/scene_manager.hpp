#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object_template.hpp"

namespace platform {

class World;

// For a layer, the only layers its colliders meet in the simulation and in trigger volumes
// (itself included only when listed); layers not named meet every layer. Queries are not
// concerned: they choose their layers by mask.
using LayerCollisions = std::map<std::string, std::vector<std::string>, std::less<>>;

struct Scene {
    std::string name;
    std::string file;     // where it was read from; empty for a scene built in code
    int buildIndex = -1;  // position in assets/scenes/build.json, -1 when not listed
    int handle = 0;
    // The resource of the scene's own population data (as "Folkvale/City/population");
    // empty when it names none.
    std::string population;
    LayerCollisions layerCollisions;
};

// What a scene file says, before anything is built.
struct SceneDescription {
    std::string name;
    std::string file;
    std::vector<ObjectDescription> objects;
    std::string population;            // "population"
    LayerCollisions layerCollisions;   // "layerCollisions"

    // Parses and reports problems to errors; a document that is not JSON gives nullopt.
    static std::optional<SceneDescription> parse(const std::string& text, const std::string& file,
                                                 std::vector<std::string>& errors);
};

// A background scene load. Progress rises to 0.9 while loading; with activation held it
// waits there until allowSceneActivation is set, then the scene replaces the current one.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Loads scenes by name (assets/scenes/<name>.json), by build index or from a file. A load
// asked during a frame happens when that frame ends; objects marked to survive stay.
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    bool loadScene(std::string_view nameOrFile);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view nameOrFile);
    // Builds a described scene at once, replacing the current one.
    void load(const SceneDescription& scene);

    const Scene& activeScene() const { return active_; }
    int activeSceneHandle() const { return active_.handle; }

    // The scene names in build order (assets/scenes/build.json).
    static std::vector<std::string> buildScenes();
    static int sceneCountInBuildSettings() { return static_cast<int>(buildScenes().size()); }
    // How many frames a background load takes before it reaches 0.9.
    void setAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

    // Called by the World when a frame has ended.
    void processPending();

    // While held, a load asked outside a frame waits until the last hold is let go, so the
    // code that asked for it (a button's operation) ends on the scene it started on.
    void holdLoads() { ++holds_; }
    void releaseLoads();
    class LoadsHeld {
      public:
        explicit LoadsHeld(SceneManager& manager) : manager_(manager) { manager_.holdLoads(); }
        ~LoadsHeld() { manager_.releaseLoads(); }
        LoadsHeld(const LoadsHeld&) = delete;
        LoadsHeld& operator=(const LoadsHeld&) = delete;

      private:
        SceneManager& manager_;
    };

private:
    std::optional<SceneDescription> read(std::string_view nameOrFile);

    World& world_;
    Scene active_;
    int nextHandle_ = 1;
    std::optional<SceneDescription> pending_;
    struct AsyncLoad {
        SceneDescription scene;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft;
    };
    std::vector<AsyncLoad> async_;
    int asyncFrames_ = 5;
    int holds_ = 0;
};

}  // namespace platform
