/*
 * Sets the process-wide state the game relies on (class-wide variables, saved-progress store,
 * random generator) to a known start, builds a World on it, and takes it all down at the end.
 * Between the two, start() opens a scene, runFrames() steps the World and status() reports the
 * outcome. That state is not held per session, so two sessions alive at once would disturb each
 * other.
 */
#include "apps/rooster/game_session.hpp"

#include <algorithm>

#include "apps/rooster/data_folder.hpp"
#include "crowd/class_wide.hpp"
#include "game/class_wide.hpp"
#include "game/state/coin_balance.hpp"
#include "game/state/static_variables.hpp"
#include "platform/core/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/prefs.hpp"

namespace rooster {

GameSession::GameSession(const std::filesystem::path& dataFolder, std::uint64_t seed,
                         Notice notice) {
    // The game's scenes may hold a crowd of their own (the city's pedestrians).
    game::resetClassWideState();
    crowd::resetClassWideState();
    game::registerComponentTypes();
    crowd::registerComponentTypes();
    platform::Application::setPersistentDataPath(dataFolder);
    // Set before the store opens, so a notice raised by the opening itself has somewhere to go.
    platform::Prefs::setNoticeHandler(std::move(notice));
    platform::Prefs::open(DataFolder::storeFile(dataFolder));
    platform::Random::initState(seed);
    world_ = std::make_unique<platform::World>();
}

GameSession::~GameSession() {
    // Objects go while the store is still open: their last writes land there.
    std::vector<platform::Ref<platform::GameObject>> roots;
    // The roots are gathered first, so the destroying loop does not walk the World's objects while
    // they go.
    for (auto* o : world_->allObjects())
        if (!o->transform().parent()) roots.emplace_back(*o);
    // Tested again because destroying an earlier root may have taken this one too.
    for (auto& r : roots)
        if (r) world_->destroyImmediate(*r);
    world_.reset();
    platform::Prefs::close();
    game::resetClassWideState();
    crowd::resetClassWideState();
}

std::vector<std::string> GameSession::scenes() { return platform::SceneManager::buildScenes(); }

bool GameSession::isScene(const std::string& name, std::string& error) {
    const auto known = scenes();
    if (std::find(known.begin(), known.end(), name) != known.end()) return true;
    error = "\"" + name + "\" is no scene of the game; the scenes are:";
    // For scenes A and B the message ends "the scenes are: A, B".
    for (std::size_t i = 0; i < known.size(); ++i) error += (i ? ", " : " ") + known[i];
    return false;
}

bool GameSession::start(const std::string& scene, std::string& error) {
    if (!isScene(scene, error)) return false;
    if (!world_->sceneManager().loadScene(scene)) {
        error = "the scene \"" + scene + "\" could not be loaded (see the debug log)";
        return false;
    }
    return true;
}

bool GameSession::quitRequested() const {
    return platform::Application::quitRequested() || platform::StopRequest::signal() != 0;
}

int GameSession::runFrames(int frames) {
    int run = 0;
    // Quitting is checked before each step, so a request made during the tenth step lets it finish
    // and 10 is returned; a zero or negative count runs nothing.
    for (; run < frames && !quitRequested(); ++run) world_->step();
    return run;
}

std::string GameSession::status() const {
    return "frames " + std::to_string(world_->time().frameCount) + "\nscene " +
           world_->sceneManager().activeScene().name + "\nlevel " +
           std::to_string(game::StaticVariables::LevelCounter) + "\ncoins " +
           std::to_string(game::CoinBalance::read()) + "\n";
}

}  // namespace rooster
