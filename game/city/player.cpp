/*
 * Turns the player's trigger contacts into coins, level progress and the choice of opponent.
 * onTriggerEnter decides by the other object's tag and the current level, since the same
 * "Particle" tag stands for a different thing in each level range. Levels 1 and 2 finish through a
 * delayed operation, Success or CarMode, while later levels record the opponent at once. Coins go
 * through count, which needs the _counter reference from the scene.
 */
#include "game/city/player.hpp"

#include <nlohmann/json.hpp>

#include "game/audio_cameras/audio_script.hpp"
#include "game/level_end/counter.hpp"
#include "game/city/main_script.hpp"
#include "game/state/opponent_key.hpp"
#include "game/audio_cameras/real_camera.hpp"
#include "game/audio_cameras/smooth_follow_cs.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace game {

Player::Player() {
    // invoke finds an operation by its name, so these strings must match the ones passed in
    // onTriggerEnter.
    registerOperation("Success", [this] { Success(); });
    registerOperation("CarMode", [this] { CarMode(); });
}

void Player::start() {
    // _mainscript stays unset without this object or its component; the code that uses it tests
    // for that.
    if (auto* camera = world().find("Main Camera"))
        _mainscript = camera->getComponent<MainScript>();
    mAudioScript = AudioScript::onMainCamera(world());
    if (mAudioScript) mAudioScript->playMusic(AudioScript::PlayMusic);
}

void Player::clickSound() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void Player::count(std::int32_t amount) {
    if (!_counter) {
        platform::Debug::logWarning("Player: no coin counter; " + std::to_string(amount) +
                                    " coins are not counted");
        return;
    }
    // The sign picks the call, and CountNegative gets the size of the amount: count(-CarPrice)
    // becomes CountNegative(1000).
    if (amount >= 0)
        _counter->Count(amount);
    else
        _counter->CountNegative(-amount);
}

void Player::onTriggerEnter(platform::GameObject& other) {
    const std::int32_t level = StaticVariables::LevelCounter;
    const bool particle = other.tag() == "Particle";
    if (particle && level == 1) {
        clickSound();
        // Hidden at once, so the box cannot be touched and paid again during the five seconds
        // before Success.
        other.setActive(false);
        count(MoneyBox);
        invoke("Success", 5.0f);
    }
    if (other.tag() == "Dollar") {
        clickSound();
        count(DollarPickup);
        other.setActive(false);
    }
    if (particle && level == 2) {
        clickSound();
        other.setActive(false);
        // Both steps go by child order: the first child of "Markers" is detached from it and the
        // second child of "Level2" is switched on. Reordering those children in the scene changes
        // what happens here.
        if (auto* markers = world().find("Markers");
            markers && markers->transform().childCount() > 0)
            markers->transform().children().front()->setParent(nullptr, true);
        if (auto* level2 = world().find("Level2"); level2 && level2->transform().childCount() > 1)
            level2->transform().children()[1]->gameObject().setActive(true);
        count(-CarPrice);
        invoke("CarMode", 1.0f);
    }
    if (particle && level >= 3) {
        clickSound();
        other.setActive(false);
        if (_mainscript) {
            if (_mainscript->spinthewheel) _mainscript->spinthewheel->setActive(true);
            if (_mainscript->Gameplaybuttons) _mainscript->Gameplaybuttons->setActive(false);
        }
        // The opponent key is the name of the marker's parent object, so renaming that object in
        // the scene changes the key.
        platform::Transform* parent = other.transform().parent();
        if (!parent) {
            platform::Debug::logError("Player: the marker \"" + other.name() +
                                      "\" has no parent naming its opponent");
            return;
        }
        countryname = parent->gameObject().name();
        OpponentKey::challenge(countryname);
    }
}

void Player::Success() {
    // The result is stored before the scene change is requested.
    platform::Prefs::setInt(StoredKeys::LevelSuccess, StoredKeys::LevelWon);
    world().sceneManager().loadScene("GameOver");
}

// Hands control from the walker to the car: the orbiting camera gives way to the following one,
// the car's controls appear and the joystick goes. This object is switched off only after all
// lookups are done.
void Player::CarMode() {
    if (auto* camera = world().find("Main Camera")) {
        if (auto* orbit = camera->getComponent<RealCamera>()) orbit->setEnabled(false);
        if (auto* follow = camera->getComponent<SmoothFollowCS>()) follow->setEnabled(true);
    }
    if (auto* car = world().findObjectOfType<platform::CarController>()) car->showControls();
    if (auto* joystick = world().find("Joystick")) joystick->setActive(false);
    // Found first: the tagged object may be this one, and hidden objects are not found.
    platform::GameObject* tagged = world().findWithTag("Player");
    gameObject().setActive(false);
    if (tagged && tagged->transform().childCount() > 0)
        tagged->transform().children().front()->gameObject().setActive(false);
}

void Player::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "_counter", _counter);
    reader.read(settings, "countryname", countryname);
}

}  // namespace game
