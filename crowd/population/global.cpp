/*
 * Moves a scene's settings into the class-wide switches in two steps, holding them in the
 * component until it wakes, and restores the defaults on reset.
 */
#include "crowd/population/global.hpp"

#include "platform/core/scene_reader.hpp"

namespace crowd {

void Global::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    // Starts from the current class-wide values, so the held set is complete whichever keys are
    // given.
    Switches s{normalDispatcherInterval, hasProdutores, hasNurseries};
    // A link's end waits this long before the next choice: never no time at all.
    reader.readInRange(settings, "normalDispatcherInterval", s.normalDispatcherInterval, 0.001, 3600.0);
    reader.read(settings, "hasProdutores", s.hasProdutores);
    reader.read(settings, "hasNurseries", s.hasNurseries);
    given_ = s;
}

void Global::awake() {
    // A component that was given no settings leaves the switches untouched.
    if (!given_) return;
    normalDispatcherInterval = given_->normalDispatcherInterval;
    hasProdutores = given_->hasProdutores;
    hasNurseries = given_->hasNurseries;
}

// Repeats the initial values from the header, so a changed default must be changed in both places.
// Settings held by a component are not cleared.
void Global::resetClassWide() {
    Singleton<Global>::resetClassWide();
    gameState = GameStateType::GAME_INITIALIZING;
    hasProdutores = true;
    optionBellRing = false;
    optionMoveBetweenNurseryAndCemetery = true;
    isInhibitingDeathsBirths = false;
    hasNurseries = true;
    hasCemetery = true;
    isMonitoringFPS = false;
    followDoubleClickTarget = false;
    numStartGajos = 50;
    maxGajos = 150;
    maxWidth = 100;
    maxDepth = 100;
    msg.clear();
    normalDispatcherInterval = 0.5f;
    whoIsBeingTracked = 0;
    whatAmIDoing = Actions::TypeOfActionBeingPerformed::NEPIA;
    spot.reset();
}

}  // namespace crowd
