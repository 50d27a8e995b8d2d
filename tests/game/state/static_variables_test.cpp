/*
 * Checks the class-wide variables that outlive a scene: their starting values, and that reset()
 * clears the soldier count and the attack flag but leaves level, rooster and sound choice alone.
 */
#include "game/state/static_variables.hpp"

#include <gtest/gtest.h>

#include "game/class_wide.hpp"

using game::StaticVariables;

TEST(StaticVariablesTest, StartsWithTheValuesOfAFreshApplication) {
    game::resetClassWideState();
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    EXPECT_EQ(StaticVariables::selectedRooster, 0);
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_FALSE(StaticVariables::enemy1attack);
    EXPECT_TRUE(StaticVariables::soundsEnabled);
    EXPECT_EQ(StaticVariables::selectedBus, 0);
}

TEST(StaticVariablesTest, ResetClearsTheHandOverFlagsOnly) {
    game::resetClassWideState();
    // Each value differs from its default, so a reset that touched too much would show.
    StaticVariables::LevelCounter = 7;
    StaticVariables::selectedRooster = 12;
    StaticVariables::soldierscount = 2;
    StaticVariables::enemy1attack = true;
    StaticVariables::soundsEnabled = false;
    StaticVariables::reset();
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_FALSE(StaticVariables::enemy1attack);
    EXPECT_EQ(StaticVariables::LevelCounter, 7);
    EXPECT_EQ(StaticVariables::selectedRooster, 12);
    EXPECT_FALSE(StaticVariables::soundsEnabled);
    // These variables live as long as the process, so the changed ones are put back for later
    // tests.
    game::resetClassWideState();
}
