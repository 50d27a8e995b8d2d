/*
 * Sets up the arena from stored state and runs its buttons. awake() paints and dresses the
 * player's rooster, then uses the challenged opponent's index to switch on that opponent and to
 * place the player and the camera. Afterwards update() keeps the coin and bet texts current, and
 * the button handlers pause or resume by setting the world's time scale and swapping panels.
 */
#include "game/arena/game_play_fighting.hpp"

#include <nlohmann/json.hpp>

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/state/coin_balance.hpp"
#include "game/state/country_table.hpp"
#include "game/state/opponent_key.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/ui/text.hpp"

namespace game {

using platform::Prefs;

GamePlayFighting::GamePlayFighting() {
    registerOperation("PauseButton", [this] { PauseButton(); });
    registerOperation("resume", [this] { resume(); });
    registerOperation("Settings", [this] { Settings(); });
    registerOperation("SettingsOkButton", [this] { SettingsOkButton(); });
    registerOperation("QualityLow", [this] { QualityLow(); });
    registerOperation("QualityMedium", [this] { QualityMedium(); });
    registerOperation("QualityHigh", [this] { QualityHigh(); });
    registerOperation("HomeButton", [this] { HomeButton(); });
}

void GamePlayFighting::clickSound() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void GamePlayFighting::awake() {
    player = world().findWithTag("Player");
    cameraa = world().find("Main Camera");
    // An unknown code yields no country, which leaves the rooster unpainted and myMaterial null.
    // The paint goes on Player, the object named in the settings, not on player, which is found by
    // tag.
    if (const Country* c = CountryTable::byCode(StaticVariables::selectedRooster))
        myMaterial = RoosterPieces::paint(Player.get(), *c);
    pieces.wearOwned();
    // The loop does not stop at the first match. Were several opponents challenged, each would be
    // switched on, and the last in opponent order with a valid point would decide where the player
    // and the camera stand.
    for (const Country* c : CountryTable::byOpponentOrder()) {
        if (!OpponentKey::isChallenged(c->opponentKey)) continue;
        // A negative index turns into a huge unsigned value here and then fails the size checks
        // below, so it selects nothing.
        const auto i = static_cast<std::size_t>(c->opponentIndex);
        if (i < countreyroosters.size() && countreyroosters[i])
            countreyroosters[i]->setActive(true);
        // Each list is checked on its own: index 2 with only two entries in Positions leaves the
        // player where it is, yet still shows rooster 2 and moves the camera if those lists are
        // long enough. The opponent itself is not moved.
        if (player && i < Positions.size() && Positions[i]) {
            player->transform().setPosition(Positions[i]->transform().position());
            player->transform().setRotation(Positions[i]->transform().rotation());
        }
        if (cameraa && i < CamPositions.size() && CamPositions[i]) {
            cameraa->transform().setPosition(CamPositions[i]->transform().position());
            cameraa->transform().setRotation(CamPositions[i]->transform().rotation());
        }
    }
}

void GamePlayFighting::start() {
    mAudioScript = AudioScript::onMainCamera(world());
    if (mAudioScript) {
        mAudioScript->playMusic(AudioScript::PlayMusic);
        mAudioScript->RoosterCrowOnWin();
    }
}

// Both amounts are read back from storage on each update, so a change made elsewhere appears
// without any notice to this class.
void GamePlayFighting::update() {
    if (earning) earning->setText(CoinBalance::display(CoinBalance::read()));
    if (betworth) betworth->setText(CoinBalance::display(Prefs::getInt(StoredKeys::Bet)));
}

void GamePlayFighting::PauseButton() {
    if (AdManager::instance) AdManager::instance->ShowInterstitial(false);
    clickSound();
    // A time scale of 0 halts whatever advances by game time, such as hit effects and the held
    // rooster motions.
    world().time().timeScale = 0.0f;
    if (Gameplaybuttons) Gameplaybuttons->setActive(false);
    if (PauseScreen) PauseScreen->setActive(true);
}

void GamePlayFighting::resume() {
    clickSound();
    // Sets normal speed outright instead of restoring an earlier value, so a slow-motion scale set
    // before the pause would be lost.
    world().time().timeScale = 1.0f;
    if (Gameplaybuttons) Gameplaybuttons->setActive(true);
    if (PauseScreen) PauseScreen->setActive(false);
}

// Stops time like PauseButton() but opens its own panel and shows no advert. SettingsOkButton() is
// its counterpart.
void GamePlayFighting::Settings() {
    clickSound();
    world().time().timeScale = 0.0f;
    if (settingsdialogue) settingsdialogue->setActive(true);
    if (Gameplaybuttons) Gameplaybuttons->setActive(false);
}

void GamePlayFighting::SettingsOkButton() {
    clickSound();
    world().time().timeScale = 1.0f;
    if (settingsdialogue) settingsdialogue->setActive(false);
    if (Gameplaybuttons) Gameplaybuttons->setActive(true);
}

void GamePlayFighting::QualityLow() {
    clickSound();
    // The three buttons select levels 2, 3 and 4; levels 0 and 1 are not offered here. The numbers
    // depend on the order of the configured quality levels.
    platform::QualitySettings::setQualityLevel(2);
}

void GamePlayFighting::QualityMedium() {
    clickSound();
    platform::QualitySettings::setQualityLevel(3);
}

void GamePlayFighting::QualityHigh() {
    clickSound();
    platform::QualitySettings::setQualityLevel(4);
}

// Leaving this way withdraws the challenge, while a win marks it defeated in
// EnemyNewAI::Setstrings(). awake() chooses the opponent by that same challenge state.
void GamePlayFighting::HomeButton() {
    clickSound();
    world().sceneManager().loadScene("Main");
    OpponentKey::withdrawChallenged();
}

void GamePlayFighting::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    // These three lists are indexed by a country's opponentIndex, so their order in the scene must
    // follow that numbering.
    reader.references(settings, "countreyroosters", countreyroosters);
    reader.references(settings, "Positions", Positions);
    reader.references(settings, "CamPositions", CamPositions);
    reader.reference(settings, "Gameplaybuttons", Gameplaybuttons);
    reader.reference(settings, "PauseScreen", PauseScreen);
    reader.reference(settings, "settingsdialogue", settingsdialogue);
    // The pieces read their own entries from this same settings object.
    pieces.read(settings, reader);
    reader.reference(settings, "earning", earning);
    reader.reference(settings, "betworth", betworth);
    reader.reference(settings, "Player", Player);
}

}  // namespace game
