/*
 * Runs one city level from its opening to the end of its clock and answers its buttons. start()
 * resets the level's state, sets the player, texts and clock from the LevelTable row for
 * StaticVariables::LevelCounter, and opens either the farm dialogue or the objective panel.
 * update() then works each frame from what is showing: the panels themselves are the state that
 * stops the clock, hides the gameplay buttons or fills the building bar. The button methods mostly
 * switch those panels and are registered by name in the constructor.
 */
#include "game/city/main_script.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/state/coin_balance.hpp"
#include "game/level_end/counter.hpp"
#include "game/state/country_table.hpp"
#include "game/city/level_table.hpp"
#include "game/state/opponent_key.hpp"
#include "game/adverts/rewarded_video_gate.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/tween/tweener.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

using platform::Prefs;

// The names are plain strings, so renaming a method here does not rename its operation. The
// lambdas hold a bare `this` and must not be called once the script is gone.
MainScript::MainScript() {
    registerOperation("OkButton", [this] { OkButton(); });
    registerOperation("QuestionMark", [this] { QuestionMark(); });
    registerOperation("QuestionOkButton", [this] { QuestionOkButton(); });
    registerOperation("BildfarmButton", [this] { BildfarmButton(); });
    registerOperation("PauseButton", [this] { PauseButton(); });
    registerOperation("resume", [this] { resume(); });
    registerOperation("Settings", [this] { Settings(); });
    registerOperation("SettingsOkButton", [this] { SettingsOkButton(); });
    registerOperation("HomeButton", [this] { HomeButton(); });
    registerOperation("Restart", [this] { Restart(); });
    registerOperation("nextlevel", [this] { nextlevel(); });
    registerOperation("QualityLow", [this] { QualityLow(); });
    registerOperation("QualityMedium", [this] { QualityMedium(); });
    registerOperation("QualityHigh", [this] { QualityHigh(); });
    registerOperation("soundsoff", [this] { soundsoff(); });
    registerOperation("soundson", [this] { soundson(); });
    registerOperation("WatchAd", [this] { WatchAd(); });
    registerOperation("Coin", [this] { Coin(); });
    registerOperation("Respawn", [this] { Respawn(); });
    registerOperation("Invokeobjective", [this] { Invokeobjective(); });
    // These two names are registered with empty bodies, so calling them changes nothing.
    registerOperation("ObjectivefailFun", [] {});
    registerOperation("changeSky", [] {});
}

// An empty reference is ignored, which lets the callers switch panels and list entries that the
// scene left unset.
void MainScript::show(const platform::Ref<platform::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

bool MainScript::showing(const platform::Ref<platform::GameObject>& object) {
    return object && object->activeSelf();
}

void MainScript::clickSound() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void MainScript::awake() {
    platform::Debug::log("Mainscript is" +
                         std::to_string(Prefs::getInt(StoredKeys::UnlockedLevels)));
    // A fight left without an outcome (the app closed in the arena) is no challenge any more.
    OpponentKey::withdrawChallenged();
}

// Levels past the table follow its last row, so level 19 opens the farm dialogue as level 18 does.
bool MainScript::opensFarmDialogue(std::int32_t level) {
    return LevelTable::forLevel(level).farmDialogue;
}

void MainScript::start() {
    // Results stored by an earlier level must not count for this one.
    for (auto key : StoredKeys::LevelResults) Prefs::setInt(key, 0);
    holdingreward = CoinBalance::read();
    if (Earning) Earning->setText(CoinBalance::display(holdingreward));
    CoinBalance::write(holdingreward);
    if (BlackBg) {
        platform::TweenOptions options;
        options.delay = 0.5f;
        world().service<platform::Tweener>().fadeAlpha(*BlackBg, 0.0f, 2.0f, options);
    }
    // The player has to be found before InitializeLevel() runs, because place() does nothing
    // without one.
    Player = world().findWithTag("Player");
    world().time().timeScale = 1.0f;
    StaticVariables::reset();
    InitializeLevel();
    const std::int32_t level = StaticVariables::LevelCounter;
    // The farm dialogue needs the gameplay buttons hidden here, while for the objective panel
    // update() hides them.
    if (opensFarmDialogue(level)) {
        show(BuildFarmDialogue, true);
        show(Gameplaybuttons, false);
    } else {
        show(Objective, true);
    }
    mAudioScript = AudioScript::onMainCamera(world());
    if (mAudioScript) mAudioScript->playMusic(AudioScript::PlayMusic);
    // On levels 1 and 2 the roosters and farm objects stay as the scene has them.
    if (level >= 3) {
        for (const auto& figure : countreyroosters) show(figure, true);
        // All roosters were shown first, so only the defeated ones need hiding. A negative
        // opponentIndex turns into a huge unsigned number and fails the size check.
        for (const Country* c : CountryTable::byOpponentOrder()) {
            const auto i = static_cast<std::size_t>(c->opponentIndex);
            if (i < countreyroosters.size() && OpponentKey::isDefeated(c->opponentKey))
                show(countreyroosters[i], false);
        }
        // This only shows objects. Those missing from the level's list are not hidden, so they
        // keep the state the scene gave them.
        for (const FarmItem& item : LevelTable::forLevel(level).farmAtStart) {
            const auto& list = item.picture ? constructionechievement : constructionprocess;
            const auto i = static_cast<std::size_t>(item.index);
            if (i < list.size()) show(list[i], true);
        }
    }
}

// Position and rotation are separate so that they can come from different points; a null one
// leaves that part of the player unchanged.
void MainScript::place(platform::GameObject* position, platform::GameObject* rotation) {
    if (!Player) return;
    if (position) Player->transform().setPosition(position->transform().position());
    if (rotation) Player->transform().setRotation(rotation->transform().rotation());
}

void MainScript::Respawn() {
    if (Positions.empty()) {
        platform::Debug::logWarning("MainScript: no spawn points in Positions; the player stays");
        return;
    }
    // Only the first three points are used, even when the list is longer. The drawn index is not
    // checked again, so it must stay below count.
    const int count = static_cast<int>(std::min<std::size_t>(Positions.size(), 3));
    platform::GameObject* position =
        Positions[static_cast<std::size_t>(platform::Random::range(0, count))].get();
    // A second, independent draw: the player may stand at point 0 but face as point 2 does.
    platform::GameObject* rotation =
        Positions[static_cast<std::size_t>(platform::Random::range(0, count))].get();
    place(position, rotation);
}

void MainScript::InitializeLevel() {
    const std::int32_t level = StaticVariables::LevelCounter;
    const LevelSpec& spec = LevelTable::forLevel(level);
    // Level 5 shows entry 4 and hides the others.
    for (std::size_t i = 0; i < Objectives.size(); ++i)
        show(Objectives[i], static_cast<std::int32_t>(i) == level - 1);
    // With 18 entries and level 20 the loop has matched none, so entry 17 is shown after it.
    if (level > LevelTable::Count && Objectives.size() >= LevelTable::Count)
        show(Objectives[LevelTable::Count - 1], true);  // played as the last level
    if (spec.spawn == SpawnKind::Random) {
        Respawn();
    } else if (spec.spawn == SpawnKind::Fixed) {
        // Fixed levels index Positions2, not Positions, and take both position and rotation from
        // the same point.
        const auto i = static_cast<std::size_t>(spec.spawnIndex);
        if (i < Positions2.size())
            place(Positions2[i].get(), Positions2[i].get());
        else
            platform::Debug::logWarning("MainScript: Positions2 has no point " + std::to_string(i) +
                                        "; the player stays");
    }
    if (ObjText) ObjText->setText(std::string(spec.objective));
    targetTime = spec.clock;
    if (level == 2) {
        show(character, true);
        show(icons, true);
    }
}

void MainScript::update() {
    // The stored balance is read again each frame, so a change made anywhere shows up without a
    // call to this script.
    if (Earning) Earning->setText(CoinBalance::display(CoinBalance::read()));
    if (watchadd) {
        const bool open = RewardedVideoGate::open(world());
        watchadd->setInteractable(open);
        if (auto* animator = watchadd->gameObject().getComponent<platform::Animator>())
            animator->setEnabled(open);
    }
    // Checked every frame, so whoever opens the objective panel, the delayed Invokeobjective()
    // included, need not hide the buttons.
    if (showing(Objective)) show(Gameplaybuttons, false);
    // Only the pause screen holds the clock here; the settings and help dialogues have no such
    // check.
    if (!showing(PauseScreen)) targetTime -= time().deltaTime;
    // Clamped before the text is made, so the last frame reads 00:00 and not a negative time.
    if (targetTime <= 0.0f) targetTime = 0.0f;
    if (TimeText) TimeText->setText(ToHourseMinutesSeconds(targetTime));
    if (targetTime <= 0.0f) {
        // The result is stored before the scene change is requested.
        Prefs::setInt(StoredKeys::TimesUp, StoredKeys::LevelLost);
        world().sceneManager().loadScene("GameOver");
    }
    if (showing(buildfarmbaar) && BuildFarmFilling) {
        // The step is per frame, not per second: an empty bar takes about 100 updates, some 1.7
        // seconds at 60 frames a second.
        BuildFarmFilling->setFillAmount(BuildFarmFilling->fillAmount() + 0.01f);
        if (BuildFarmFilling->fillAmount() >= 1.0f) show(buildfarmbaar, false);
    }
}

// Expects zero or more: 7 gives "07", 12 stays "12", and longer numbers are not cut.
std::string MainScript::ToDualDigit(std::int32_t value) {
    return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

// Fractions are dropped: 250 gives "04:10" and 69.9 gives "01:09". There is no hours part, so 3700
// gives "61:40".
std::string MainScript::ToHourseMinutesSeconds(float seconds) {
    const auto whole = static_cast<std::int32_t>(seconds);
    const std::int32_t minutes = whole / 60;
    const auto rest = static_cast<std::int32_t>(std::fmod(seconds, 60.0f));
    return ToDualDigit(minutes) + ":" + ToDualDigit(rest);
}

// The objective panel must be closed along with showing the buttons, or the next update() would
// hide them again.
void MainScript::OkButton() {
    clickSound();
    show(Objective, false);
    show(Gameplaybuttons, true);
    world().time().timeScale = 1.0f;
}

void MainScript::QuestionMark() {
    show(qquestiondialogue, true);
    const std::string help(LevelTable::forLevel(StaticVariables::LevelCounter).help);
    // Without a help text of its own, the scene shows the help in the objective text.
    if (HelpText)
        HelpText->setText(help);
    else if (ObjText)
        ObjText->setText(help);
}

void MainScript::QuestionOkButton() {
    clickSound();
    show(qquestiondialogue, false);
    world().time().timeScale = 1.0f;
}

void MainScript::BildfarmButton() {
    clickSound();
    show(buildfarmbaar, true);
    // On level 5 the step is picture 0 and piece 0, so the picture gives way to the finished
    // piece. On level 4 the picture is -1 and only piece 8 appears.
    const BuildStep step = LevelTable::forLevel(StaticVariables::LevelCounter).build;
    if (step.picture >= 0 &&
        static_cast<std::size_t>(step.picture) < constructionechievement.size())
        show(constructionechievement[static_cast<std::size_t>(step.picture)], false);
    if (step.piece >= 0 && static_cast<std::size_t>(step.piece) < constructionprocess.size())
        show(constructionprocess[static_cast<std::size_t>(step.piece)], true);
    show(BuildFarmDialogue, false);
    show(Gameplaybuttons, true);
    if (_counter) _counter->CountNegative(FarmPrice);
    // The name must match the one registered in the constructor. The delay leaves the building bar
    // some time on screen before the objective panel opens.
    invoke("Invokeobjective", 3.0f);
}

// The time scale is left alone; the level clock stops because update() sees PauseScreen showing.
void MainScript::PauseButton() {
    if (AdManager::instance) AdManager::instance->ShowSecondaryInterstitialOnly();
    clickSound();
    show(Gameplaybuttons, false);
    show(PauseScreen, true);
}

void MainScript::resume() {
    clickSound();
    world().time().timeScale = 1.0f;
    show(Gameplaybuttons, true);
    show(PauseScreen, false);
}

void MainScript::Settings() {
    clickSound();
    show(settingsdialogue, true);
    show(Gameplaybuttons, false);
}

void MainScript::SettingsOkButton() {
    clickSound();
    show(settingsdialogue, false);
    show(Gameplaybuttons, true);
}

void MainScript::HomeButton() {
    clickSound();
    world().sceneManager().loadScene("MainMenu");
}

void MainScript::Restart() {
    clickSound();
    const auto& scene = world().sceneManager().activeScene();
    // The scene's file is preferred, and its name is used only when no file is set.
    world().sceneManager().loadScene(scene.file.empty() ? scene.name : scene.file);
}

// Opens the level selection and leaves LevelCounter as it is.
void MainScript::nextlevel() { world().sceneManager().loadScene("LevelSelection"); }

// The three buttons pass levels 2, 3 and 4, so levels 0 and 1 cannot be chosen from them.
void MainScript::QualityLow() { platform::QualitySettings::setQualityLevel(2); }
void MainScript::QualityMedium() { platform::QualitySettings::setQualityLevel(3); }
void MainScript::QualityHigh() { platform::QualitySettings::setQualityLevel(4); }

// The audio script is looked up afresh, so this does not depend on start() having set
// mAudioScript. The choice is not stored here, and start() asks for the music again whenever the
// level opens.
void MainScript::soundsoff() {
    if (auto* audio = AudioScript::onMainCamera(world()); audio && audio->bgMusicAudioSource)
        audio->bgMusicAudioSource->stop();
}

void MainScript::soundson() {
    if (auto* audio = AudioScript::onMainCamera(world()); audio && audio->bgMusicAudioSource)
        audio->bgMusicAudioSource->play();
}

void MainScript::WatchAd() {
    if (_counter) _counter->Count(CoinBalance::read());
    if (AdManager::instance) AdManager::instance->ShowRewardedAd();
}

void MainScript::Coin() {
    // The amount combines the stored bet with the fixed pickup: a bet of 50 counts 50 more than
    // CoinPickup alone.
    if (_counter) _counter->Count(Prefs::getInt(StoredKeys::Bet) + CoinPickup);
}

void MainScript::Invokeobjective() { show(Objective, true); }

// The keys are the scene's setting names and must stay as they are even if a member is renamed.
// List order matters too: LevelTable's numbers index Positions2, constructionechievement and
// constructionprocess, the level number indexes Objectives, and opponentIndex indexes
// countreyroosters.
void MainScript::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.references(settings, "Positions", Positions);
    reader.references(settings, "Positions2", Positions2);
    reader.references(settings, "Objectives", Objectives);
    reader.references(settings, "countreyroosters", countreyroosters);
    reader.references(settings, "constructionechievement", constructionechievement);
    reader.references(settings, "constructionprocess", constructionprocess);
    reader.reference(settings, "PauseScreen", PauseScreen);
    reader.reference(settings, "Objective", Objective);
    reader.reference(settings, "qquestiondialogue", qquestiondialogue);
    reader.reference(settings, "settingsdialogue", settingsdialogue);
    reader.reference(settings, "spinthewheel", spinthewheel);
    reader.reference(settings, "icons", icons);
    reader.reference(settings, "BuildFarmDialogue", BuildFarmDialogue);
    reader.reference(settings, "buildfarmbaar", buildfarmbaar);
    reader.reference(settings, "Gameplaybuttons", Gameplaybuttons);
    reader.reference(settings, "character", character);
    reader.reference(settings, "TimeText", TimeText);
    reader.reference(settings, "ObjText", ObjText);
    reader.reference(settings, "HelpText", HelpText);
    reader.reference(settings, "BlackBg", BlackBg);
    reader.reference(settings, "watchadd", watchadd);
    reader.reference(settings, "Earning", Earning);
    reader.reference(settings, "_counter", _counter);
    reader.reference(settings, "BuildFarmFilling", BuildFarmFilling);
}

}  // namespace game
