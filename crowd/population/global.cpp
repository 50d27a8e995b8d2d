/*
 * Puts the crowd's class-wide switches back to the values their declarations give them, after
 * resetting the singleton base. The defaults stand in both places, so a changed default must be
 * changed in the declaration and here.
 */
#include "crowd/population/global.hpp"

namespace crowd {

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
