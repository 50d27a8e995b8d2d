/*
 * Draws a bet on the prize wheel and leads on to rooster selection. spin only sets startspining;
 * the next update sees it, draws the result and starts SpinTheWheel, so the outcome is fixed
 * before the wheel moves and the animation merely shows it. When the wheel rests, the prize is
 * stored under the Bet key, and two delayed calls by name follow: betdialogue, then Success, which
 * loads the next scene.
 */
#include "game/level_end/spin.hpp"

#include <cctype>
#include <nlohmann/json.hpp>

#include "game/adverts/ad_manager.hpp"
#include "game/audio_cameras/audio_script.hpp"
#include "game/city/player.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"

namespace game {

using platform::Debug;

// betdialogue and Success are registered because invoke calls them by these names later on.
Spin::Spin() {
    registerOperation("spin", [this] { spin(); });
    registerOperation("betdialogue", [this] { betdialogue(); });
    registerOperation("Success", [this] { Success(); });
}

// Eight prizes give 45 degrees each; seven give 51, since the fraction of 360 / 7 is dropped. Zero
// is handled first to avoid dividing by it.
float Spin::anglePerItemFor(std::size_t prizeCount) {
    if (prizeCount == 0) return 0.0f;
    return static_cast<float>(360 / static_cast<std::int32_t>(prizeCount));
}

// Two turns and sector 3 at 45 degrees give 720 + 135 = 855.
float Spin::endAngle(std::int32_t turns, std::int32_t sector, float anglePerItem) {
    return static_cast<float>(turns * 360) + static_cast<float>(sector) * anglePerItem;
}

void Spin::start() {
    spinning = false;
    // Computed once, so prize has to be filled before start and keep its length afterwards.
    anglePerItem = anglePerItemFor(prize.size());
    mAudioScript = AudioScript::onMainCamera(world());
}

void Spin::update() {
    // startspining stays set during the whole spin, so spinning is what keeps a second draw from
    // starting on the following frames.
    if (!startspining || spinning) return;
    if (prize.empty()) {
        // No sector can be drawn: the stake stays what it was.
        Debug::logError("Spin: the wheel on \"" + gameObject().name() +
                        "\" has no prizes; no bet is drawn");
        startspining = false;
        return;
    }
    // Using itemNumber as an index relies on range leaving out its upper bound. By the same rule
    // randomTime is 1 to 3, which makes a spin last 5, 10 or 15 seconds.
    randomTime = platform::Random::range(1, 4);
    itemNumber = platform::Random::range(0, static_cast<int>(prize.size()));
    if (mAudioScript) mAudioScript->playHornClickSound();
    startRoutine(SpinTheWheel(static_cast<float>(randomTime) * SecondsPerTurn,
                              endAngle(randomTime, itemNumber, anglePerItem)));
}

platform::Routine Spin::SpinTheWheel(float duration, float maxAngle) {
    spinning = true;
    float t = 0.0f;
    const float startAngle = transform().eulerAngles().z;
    // The end is an absolute angle, so only the distance depends on where the wheel rests now:
    // from 90 to 855 it turns 765 degrees, and the drawn sector is still the one reached.
    const float distance = maxAngle - startAngle;
    platform::Easing curve = platform::Easing::Linear;
    if (animationCurves.empty()) {
        Debug::logWarning("Spin: the wheel on \"" + gameObject().name() +
                          "\" has no animation curves; it turns at an even pace");
    } else {
        curve = animationCurves[static_cast<std::size_t>(
            platform::Random::range(0, static_cast<int>(animationCurves.size())))];
    }
    Debug::log("Animation Curve is:" + std::to_string(animationCurves.size()));
    while (t < duration) {
        angle_ = startAngle + distance * platform::ease(curve, t / duration);
        transform().setEulerAngles({0.0f, 0.0f, angle_});
        t += time().deltaTime;
        co_await platform::NextFrame{};
    }
    // The last pass of the loop falls short of the full duration, so the exact end angle is set
    // here.
    angle_ = maxAngle;
    transform().setEulerAngles({0.0f, 0.0f, maxAngle});
    spinning = false;
    // Cleared only now, which also drops presses of the button made while the wheel was turning.
    startspining = false;
    if (mAudioScript) mAudioScript->pStopHornClickSound();
    // Still the sector drawn in update, because no new draw happens while spinning is set.
    const std::int32_t won = prize[static_cast<std::size_t>(itemNumber)];
    if (prizes) prizes->setText("Bet:$ " + std::to_string(won));
    platform::Prefs::setInt(StoredKeys::Bet, won);
    invoke("betdialogue", 1.0f);
}

void Spin::spin() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
    startspining = true;
}

void Spin::betdialogue() {
    if (!_player) Debug::logWarning("Spin: no player is set to name the opponent");
    std::string name = _player ? _player->countryname : std::string();
    // toupper is defined only for values of unsigned char and EOF, hence the cast before the call.
    // It works byte by byte.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (opponentname) opponentname->setText(name);
    if (BetDialogue) BetDialogue->setActive(true);
    invoke("Success", 4.0f);
}

void Spin::Success() {
    if (loading) loading->setActive(true);
    if (AdManager::instance) AdManager::instance->ShowInterstitial(false);
    world().sceneManager().loadScene("PlayerSelection");
}

void Spin::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "prize", prize);
    // A missing key keeps the present curves. A list replaces them as a whole: entries that name
    // no easing are reported and skipped, the others are kept in order. If none remains, the wheel
    // turns at an even pace.
    if (auto it = settings.find("animationCurves"); it != settings.end()) {
        if (!it->is_array()) {
            reader.error("animationCurves", "must be a list of easing names");
        } else {
            std::vector<platform::Easing> curves;
            for (const auto& entry : *it) {
                auto e = entry.is_string() ? platform::easingFromName(entry.get<std::string>())
                                           : std::nullopt;
                if (e)
                    curves.push_back(*e);
                else
                    reader.error("animationCurves", "names no known easing: " + entry.dump());
            }
            animationCurves = std::move(curves);
        }
    }
    reader.reference(settings, "BetDialogue", BetDialogue);
    reader.reference(settings, "loading", loading);
    reader.reference(settings, "prizes", prizes);
    reader.reference(settings, "opponentname", opponentname);
    reader.reference(settings, "_player", _player);
}

}  // namespace game
