/*
 * Shows the splash screen and moves on to "Main" after Delay, or sooner if LoadLevel is run by a
 * button. The other operations open the store link, hide the advert or quit.
 */
#include "game/menus/splash.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace game {

Splash::Splash() {
    registerOperation("LoadLevel", [this] { LoadLevel(); });
    registerOperation("Link", [this] { Link(); });
    registerOperation("CloseButton", [this] { CloseButton(); });
    registerOperation("QuitButton", [this] { QuitButton(); });
}

// The name must match the one registered in the constructor.
void Splash::start() { invoke("LoadLevel", Delay); }

void Splash::LoadLevel() {
    world().sceneManager().loadScene("Main");
    // Drops the call still waiting from start when LoadLevel is run early, so the scene is not
    // loaded a second time.
    cancelInvoke();
    platform::Debug::log("loaded");
}

void Splash::Link() {
    if (!storeUrl.empty()) platform::Application::openURL(storeUrl);
}

void Splash::CloseButton() {
    if (ad) ad->setActive(false);
}

void Splash::QuitButton() { platform::Application::quit(); }

void Splash::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "ad", ad);
    reader.read(settings, "storeUrl", storeUrl);
}

}  // namespace game
