/*
 * Loads the scene that follows the current one in the background and shows its progress on a bar.
 * beginLoading waits, starts the load and holds back its activation; update then follows the load
 * and releases it once it is ready.
 */
#include "game/menus/filling_baar.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"

namespace game {

// Depends on the order of scenes in the build: reordering them changes which scene follows. An
// empty result means there is none.
std::string_view FillingBaar::nextSceneFor(int buildIndex) {
    switch (buildIndex) {
        case 0:
            return "Main";
        case 1:
            return "CharacterSelection";
        case 2:
            return "LevelSelection";
        case 3:
            return "Gameplay";
        default:
            return {};
    }
}

void FillingBaar::start() { startRoutine(beginLoading()); }

platform::Routine FillingBaar::beginLoading() {
    co_await platform::WaitForSeconds{StartDelay};
    auto& scenes = world().sceneManager();
    std::string_view next = nextSceneFor(scenes.activeScene().buildIndex);
    // Without a next scene async stays empty, and update does nothing.
    if (next.empty()) co_return;
    async = scenes.loadSceneAsync(next);
    if (async) async->allowSceneActivation = false;
}

void FillingBaar::update() {
    if (!async || async->isDone) return;
    if (LoadingBar) LoadingBar->setFillAmount(async->progress);
    // A held load stops at 0.9; compared with some slack, so a load that has reached it is
    // never left waiting on a rounding difference.
    if (async->progress >= ReadyProgress - 1e-6f) async->allowSceneActivation = true;
}

void FillingBaar::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "LoadingBar", LoadingBar);
}

}  // namespace game
