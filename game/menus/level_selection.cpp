/*
 * Shows which levels are open, takes the player's choice and leads on to the "Gameplay" scene.
 * start opens the buttons from the stored count and records their colours, which showPressed needs
 * later to undo a highlight. A choice comes in through the operations registered by the
 * constructor: LevelNumber stores it in StaticVariables::LevelCounter, starts the typed briefing
 * and schedules NextScene by name. loadScene is given only a scene name, so the choice itself
 * stays in the static counter.
 */
#include "game/menus/level_selection.hpp"

#include <nlohmann/json.hpp>

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "game/menus/typingtext.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

using platform::Prefs;

LevelSelection::LevelSelection() {
    registerOperation("LevelNumber", [this](const nlohmann::json& argument) {
        // The argument comes from scene data, so its type is checked before get: 2 passes, while
        // 2.0 or "2" is logged and dropped.
        if (!argument.is_number_integer()) {
            platform::Debug::logError("LevelSelection: LevelNumber needs a level number, got " +
                                      argument.dump());
            return;
        }
        LevelNumber(argument.get<std::int32_t>());
    });
    registerOperation("NextScene", [this] { NextScene(); });
    registerOperation("BackButton", [this](const nlohmann::json&) { BackButton(); });
}

std::string_view LevelSelection::briefing(std::int32_t level) {
    switch (level) {
        case 1:
            return "Go and fight with the street thugs and save your partner";
        case 2:
            return "Keep going to save your other partners";
        case 3:
            return "Follow the minimap and beware of the street thugs";
        case 4:
            return "Follow the minimap and beware of thestreet thugs and destroy the fence";
        case 5:
            return "Finally you are close to the finish point";
        default:
            return {};
    }
}

void LevelSelection::takeBriefing(std::int32_t level) {
    // The briefing goes through textt and is read back, then textt is cleared so the typing starts
    // from an empty text. Without textt the message comes straight from briefing.
    if (textt) textt->setText(std::string(briefing(level)));
    textcomp = getComponent<platform::Text>();
    message = textt ? textt->text() : std::string(briefing(level));
    if (textt) textt->setText("");
}

void LevelSelection::start() {
    // A negative selectedBus turns into a huge unsigned number here, so the size check below
    // rejects it as well.
    const auto shown = static_cast<std::size_t>(StaticVariables::selectedBus);
    if (shown < players.size() && players[shown]) players[shown]->setActive(true);
    world().time().timeScale = 1.0f;
    // A count of 0 is raised to 1 before setLocks reads it, so the first level is open on a fresh
    // store.
    if (Prefs::getInt(StoredKeys::UnlockedLevels) == 0)
        Prefs::setInt(StoredKeys::UnlockedLevels, 1);
    setLocks();
    // One colour is stored per entry of Levels, white where there is no button or image, so that
    // faces_ and Levels keep the same indexes.
    for (const auto& button : Levels) {
        const auto* image = button ? button->getComponent<platform::Image>() : nullptr;
        faces_.push_back(image ? image->color() : platform::Color::white());
    }
    mAudioscript = AudioScript::onMainCamera(world());
    if (mAudioscript) mAudioscript->playMusic(AudioScript::PlayMusic);
    const std::int32_t level = StaticVariables::LevelCounter;
    // Outside 1 to 5 the text already in textt is kept and becomes the message.
    if (level >= 1 && level <= 5 && textt) textt->setText(std::string(briefing(level)));
    textcomp = getComponent<platform::Text>();
    message = textt ? textt->text() : std::string();
    if (textt) textt->setText("");
}

void LevelSelection::setLocks() {
    const std::int32_t unlocked = Prefs::getInt(StoredKeys::UnlockedLevels);
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (!Levels[i]) continue;
        // The lock is taken to be the button's first child, so the order of children in the scene
        // matters. A button without children has no lock and stays pressable.
        auto& t = Levels[i]->transform();
        platform::GameObject* lock =
            t.childCount() > 0 ? &t.children().front()->gameObject() : nullptr;
        // Index i stands for level i + 1: with 2 levels unlocked, indexes 0 and 1 lose their lock
        // and index 2 keeps it. The button state is set afterwards because it depends on whether
        // the lock is still active.
        if (lock && static_cast<std::int64_t>(i) < unlocked) lock->setActive(false);
        if (auto* button = Levels[i]->getComponent<platform::Button>())
            button->setInteractable(!(lock && lock->activeSelf()));
    }
}

void LevelSelection::LevelNumber(std::int32_t levelnumber) {
    StaticVariables::LevelCounter = levelnumber;
    // The counter is already stored at this point; a number outside 1 to 5 gets no sound, briefing
    // or scene change.
    if (levelnumber < 1 || levelnumber > 5) return;
    if (levelnumber <= 2) platform::Debug::log(std::to_string(levelnumber));
    if (mAudioscript) mAudioscript->playButtonClickSound();
    showPressed(levelnumber);
    takeBriefing(levelnumber);
    // Stops the typing of an earlier choice, which would otherwise go on adding letters to the
    // same text. takeBriefing has to come first, as TypeText passes on the message it sets.
    stopAllRoutines();
    startRoutine(TypeText());
    invoke("NextScene", OpenDelay);
}

void LevelSelection::showPressed(std::int32_t level) {
    // Repaints all the buttons, so the previous choice gets its own colour back: for level 3,
    // index 2 takes pressedColor and the others their entry in faces_.
    for (std::size_t i = 0; i < Levels.size() && i < faces_.size(); ++i)
        if (auto* image = Levels[i] ? Levels[i]->getComponent<platform::Image>() : nullptr)
            image->setColor(static_cast<std::int32_t>(i) == level - 1 ? pressedColor : faces_[i]);
}

platform::Routine LevelSelection::TypeText() {
    co_await Typingtext::type(textcomp, message, letterpause, audioo);
}

void LevelSelection::NextScene() {
    if (AdManager::instance) AdManager::instance->ShowInterstitial(false);
    world().sceneManager().loadScene("Gameplay");
    if (LoadingImg) LoadingImg->setActive(true);
}

void LevelSelection::BackButton() {
    if (mAudioscript) mAudioscript->playButtonClickSound();
    world().sceneManager().loadScene(PreviousSeneName);
}

void LevelSelection::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "pressedColor", pressedColor);
    reader.references(settings, "Levels", Levels);
    reader.references(settings, "players", players);
    reader.read(settings, "PreviousSeneName", PreviousSeneName);
    reader.reference(settings, "LoadingImg", LoadingImg);
    reader.reference(settings, "textt", textt);
    reader.read(settings, "letterpause", letterpause);
    reader.reference(settings, "audioo", audioo);
}

}  // namespace game
