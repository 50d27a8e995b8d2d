/*
 * Declares the arena's scene references and button handlers. Most references are filled by
 * deserialize(), while player, cameraa and mAudioScript are looked up when the scene starts. Most
 * uses test for null first, so a scene may leave out a panel or a text.
 */
#pragma once

#include <memory>
#include <vector>

#include "game/models/rooster_pieces.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Material;
class Text;
}  // namespace platform

namespace game {

class AudioScript;

// The arena controller: paints and dresses the player's rooster, shows the challenged
// opponent with both fighters at that opponent's points, and owns the arena's buttons.
class GamePlayFighting : public platform::Component {
  public:
    // Runs parallel to Positions and CamPositions: entry i of each belongs to the opponent with
    // opponentIndex i. Reordering one list alone would pair an opponent with another one's places.
    std::vector<platform::Ref<platform::GameObject>> countreyroosters;
    std::vector<platform::Ref<platform::GameObject>> Positions;
    std::vector<platform::Ref<platform::GameObject>> CamPositions;
    // Found by the "Player" tag and moved to the starting point. It differs from Player below only
    // in its capital letter, so take care which one you use.
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> cameraa;
    platform::Ref<platform::GameObject> Gameplaybuttons;
    platform::Ref<platform::GameObject> PauseScreen;
    platform::Ref<platform::GameObject> settingsdialogue;
    RoosterPieces pieces;
    platform::Ref<AudioScript> mAudioScript;
    platform::Ref<platform::Text> earning;
    platform::Ref<platform::Text> betworth;
    // Set from the scene settings and used for painting only.
    platform::Ref<platform::GameObject> Player;
    // Keeps the result of painting the rooster; null when the selected code matches no country.
    std::shared_ptr<const platform::Material> myMaterial;

    GamePlayFighting();
    void awake() override;
    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // Pause and settings both set the time scale to 0, and resume() and SettingsOkButton() set it
    // back to 1.
    void PauseButton();
    void resume();
    void Settings();
    void SettingsOkButton();
    void QualityLow();
    void QualityMedium();
    void QualityHigh();
    void HomeButton();

  private:
    void clickSound();
};

}  // namespace game
