/*
 * Checks a citizen's set-up from its genome and the step that ages it, drains it and digests its
 * stores. Set-up takes random draws in a fixed order, so tests script them and work the results
 * out by hand. The step is driven by direct calls, with the clock set by hand where day and night
 * matter. Step tests that skip initialize assign the blueprint themselves, and mostly a cycle
 * length that does not match the current minute, which keeps the day from flipping.
 */
#include "crowd/population/metabolism.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "crowd/class_wide.hpp"
#include "crowd/population/dna.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"

namespace crowd {
namespace {

using platform::Random;

// Writes value with its lowest bit at gene first: value 6 with width 3 at gene 19 sets genes 19,
// 20 and 21 to 0, 1 and 1. The array is shared, so the DNA component sees the change at once. Bits
// beyond width are dropped.
void setGene(const Genome& g, int first, int width, int value) {
    for (int i = 0; i < width; ++i) (*g)[static_cast<std::size_t>(first + i)] = (value >> i) & 1;
}

class MetabolismTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetClassWideState();
        // Both components sit on one object because initialize looks for the DNA there, besides
        // using the genome it is passed.
        auto& object = world.createGameObject("Citizen");
        genome = &object.addComponent<DNA>();
        metabolism = &object.addComponent<Metabolism>();
    }

    // A metabolism set up with scripted draws: stores, cycle draw, energy draw,
    // connectedness draw.
    void initializeWith(std::initializer_list<double> draws) {
        Random::script(draws);
        metabolism->initialize(genome->dna);
        ASSERT_EQ(Random::scriptedLeft(), 0u);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) metabolism->performMetabolicFunctions();
    }

    platform::World world;
    DNA* genome = nullptr;
    Metabolism* metabolism = nullptr;
};

TEST_F(MetabolismTest, ConstructorDefaults) {
    const Metabolism& m = *metabolism;
    EXPECT_FLOAT_EQ(m.metabolicRate_Day, 5.151f);
    EXPECT_FLOAT_EQ(m.metabolicRate_Night, 1.151f);
    EXPECT_FLOAT_EQ(m.speedOfChemicalConversion, 5.151f);
    EXPECT_EQ(m.day_night_cycle_duration, 0);
    EXPECT_FLOAT_EQ(Metabolism::multiplierConnectedness, 15.0f);
    EXPECT_FLOAT_EQ(Metabolism::multiplierEnergy, 15.0f);
    EXPECT_FLOAT_EQ(m.decayUnitOfConnectedness, 0.1f);
    EXPECT_FLOAT_EQ(m.boostConnectednessWithEncounters, 5.0f);
    EXPECT_FLOAT_EQ(m.decayUnitOfEnergy, 0.1f);
    EXPECT_FLOAT_EQ(m.digestionTime, 10.0f);
    EXPECT_EQ(m.chemicals, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(m.day);
    EXPECT_FALSE(m.blueprint);
}

TEST_F(MetabolismTest, SetUpDrawsStoresCycleEnergyAndConnectednessInThatOrder) {
    setGene(genome->dna, 10, 3, 0b101);  // carries resources 0 and 2
    setGene(genome->dna, 19, 3, 6);      // sleep cycle 6
    setGene(genome->dna, 40, 2, 2);      // hunger threshold 45
    setGene(genome->dna, 13, 2, 1);      // heat threshold 30
    initializeWith({17, 42, 0.75, 0.5, 0.25});

    EXPECT_EQ(metabolism->blueprint.get(), genome);
    // Stores 0 and 2 take the draws 17 and 42. Store 1 is not carried, so it takes no draw and is
    // marked -1.
    EXPECT_EQ(metabolism->chemicals, (std::array<float, 3>{17.0f, -1.0f, 42.0f}));
    EXPECT_EQ(metabolism->day_night_cycle_duration, 6 + 1);  // 6 + trunc(0.75 * 6 / 3)
    // A threshold is (gene value + 1) x 15: 3 x 15 = 45 for hunger and 2 x 15 = 30 for heat.
    EXPECT_FLOAT_EQ(metabolism->gajoFomeEnergyThereshold, 45.0f);
    EXPECT_FLOAT_EQ(metabolism->connectednessLevelForSuccessThreshold, 30.0f);
    // The start value is the threshold less a fifth of it, plus up to 50: 45 - 9 + 25 = 61 here,
    // and 30 - 6 + 12.5 = 36.5 for connectedness.
    EXPECT_FLOAT_EQ(metabolism->energy, 45.0f + 0.5f * 50.0f - 9.0f);
    EXPECT_FLOAT_EQ(metabolism->connectedness, 30.0f + 0.25f * 50.0f - 6.0f);
}

TEST_F(MetabolismTest, EveryCitizenCarriesAtLeastOneResource) {
    struct Case {
        int bits;  // bit 10 lowest
        std::vector<double> storeDraws;
        std::array<float, 3> expected;
    };
    // With no carrier bit set, store 2 is filled as a fallback, so 0b000 and 0b100 give the same
    // result. There is one store draw for each store filled.
    const Case cases[] = {
        {0b000, {7}, {-1.0f, -1.0f, 7.0f}}, {0b001, {7}, {7.0f, -1.0f, -1.0f}},
        {0b010, {7}, {-1.0f, 7.0f, -1.0f}}, {0b011, {7, 8}, {7.0f, 8.0f, -1.0f}},
        {0b100, {7}, {-1.0f, -1.0f, 7.0f}}, {0b111, {7, 8, 199}, {7.0f, 8.0f, 199.0f}},
    };
    for (const Case& c : cases) {
        setGene(genome->dna, 10, 3, c.bits);
        // The script is cleared first because draws are appended to it. The three zeros after the
        // store draws feed the cycle, energy and connectedness.
        Random::clearScript();
        for (double d : c.storeDraws) Random::scriptAppend(d);
        for (int i = 0; i < 3; ++i) Random::scriptAppend(0.0);
        metabolism->initialize(genome->dna);
        EXPECT_EQ(Random::scriptedLeft(), 0u) << c.bits;
        EXPECT_EQ(metabolism->chemicals, c.expected) << c.bits;
    }
}

TEST_F(MetabolismTest, ResourcesFollowTheArgumentAndOtherGenesTheGenomeComponent) {
    setGene(genome->dna, 10, 3, 0b001);
    setGene(genome->dna, 40, 2, 3);
    Genome other = DNA::emptyGenome();
    setGene(other, 10, 3, 0b010);
    setGene(other, 40, 2, 0);
    Random::script({9, 0.0, 0.0, 0.0});
    // The argument decides which stores are filled, but the threshold comes from the component on
    // the object: its gene value 3 gives 60, where the argument's 0 would give 15.
    metabolism->initialize(other);
    EXPECT_EQ(metabolism->chemicals, (std::array<float, 3>{-1.0f, 9.0f, -1.0f}));
    EXPECT_FLOAT_EQ(metabolism->gajoFomeEnergyThereshold, 60.0f);
}

TEST_F(MetabolismTest, CycleLengthLiesBetweenTheSleepGeneAndOneThirdMore) {
    struct Case {
        int sleep;
        double u;
        int expected;
    };
    // The extra length is sleep x u / 3 cut to a whole number: 7 x 0.42 / 3 = 0.98 adds 0, 7 x
    // 0.43 / 3 = 1.003 adds 1, and 7 x 1 / 3 = 2.33 adds 2.
    const Case cases[] = {{0, 1.0, 0},  {7, 0.0, 7},  {7, 1.0, 9}, {7, 0.42, 7},
                          {7, 0.43, 8}, {3, 0.99, 3}, {3, 1.0, 4}};
    for (const Case& c : cases) {
        setGene(genome->dna, 19, 3, c.sleep);
        Random::script({5, c.u, 0.0, 0.0});
        metabolism->initialize(genome->dna);
        EXPECT_EQ(metabolism->day_night_cycle_duration, c.expected) << c.sleep << " " << c.u;
    }
}

TEST_F(MetabolismTest, StartingEnergyRangeFollowsTheEnergyTolerance) {
    struct Case {
        int tolerance;
        float threshold;
        float lowest;
        float highest;
    };
    // The lowest start is four fifths of the threshold, 15 - 3 = 12 or 60 - 12 = 48, so a citizen
    // can begin below its own hunger threshold. The highest is 50 more.
    const Case cases[] = {{0, 15.0f, 12.0f, 62.0f}, {3, 60.0f, 48.0f, 98.0f}};
    for (const Case& c : cases) {
        setGene(genome->dna, 40, 2, c.tolerance);
        initializeWith({5, 0.0, 0.0, 0.0});
        EXPECT_FLOAT_EQ(metabolism->gajoFomeEnergyThereshold, c.threshold);
        EXPECT_FLOAT_EQ(metabolism->energy, c.lowest);
        initializeWith({5, 0.0, 1.0, 0.0});
        EXPECT_FLOAT_EQ(metabolism->energy, c.highest);
    }
}

TEST_F(MetabolismTest, SetUpLeavesAgeDigestionAndDayAsTheyWere) {
    metabolism->age = 12.5f;
    metabolism->digestionTime = -3.0f;
    metabolism->day = false;
    initializeWith({5, 0.0, 0.0, 0.0});
    EXPECT_FLOAT_EQ(metabolism->age, 12.5f);
    EXPECT_FLOAT_EQ(metabolism->digestionTime, -3.0f);
    EXPECT_FALSE(metabolism->day);
}

TEST_F(MetabolismTest, RedrawsUseTheCurrentThresholds) {
    metabolism->gajoFomeEnergyThereshold = 30.0f;
    metabolism->connectednessLevelForSuccessThreshold = 60.0f;
    // One draw for each call, in call order: 0.5 gives an energy of 49 and 1.0 a connectedness of
    // 98. Neither call needs a blueprint.
    Random::script({0.5, 1.0});
    metabolism->energize();
    metabolism->connectedize();
    EXPECT_FLOAT_EQ(metabolism->energy, 30.0f + 25.0f - 6.0f);
    EXPECT_FLOAT_EQ(metabolism->connectedness, 60.0f + 50.0f - 12.0f);
}

TEST_F(MetabolismTest, AStepAgesAndDrainsByTheRateOfTheTimeOfDay) {
    genome->agingFactor = 0.3f;
    metabolism->blueprint = genome;
    metabolism->day_night_cycle_duration = 5;  // no flip at minute 0
    metabolism->energy = 50.0f;
    metabolism->connectedness = 40.0f;

    steps(1);
    EXPECT_FLOAT_EQ(metabolism->age, genome->agingFactor);
    // The drain is the decay unit times the rate: 0.1 x 5.151 = 0.5151 by day and 0.1 x 1.151 =
    // 0.1151 by night, for energy and connectedness alike.
    EXPECT_NEAR(metabolism->energy, 50.0f - 0.5151f, 1e-4f);
    EXPECT_NEAR(metabolism->connectedness, 40.0f - 0.5151f, 1e-4f);
    EXPECT_FLOAT_EQ(metabolism->digestionTime, 9.0f);

    metabolism->day = false;
    steps(1);
    EXPECT_NEAR(metabolism->energy, 50.0f - 0.5151f - 0.1151f, 1e-4f);
    EXPECT_NEAR(metabolism->connectedness, 40.0f - 0.5151f - 0.1151f, 1e-4f);
}

TEST_F(MetabolismTest, DayFlipsWhileTheRoundedMinuteCountEqualsTheCycle) {
    // Minutes are rounded half to even: 1.5 -> 2, 2.5 -> 2, 0.5 -> 0.
    struct Case {
        double seconds;
        int cycle;
        bool flips;
    };
    // Seconds become minutes before rounding: 150 s is 2.5 and gives 2, 151 s is just above and
    // gives 3, and 210 s is 3.5 and gives 4.
    const Case cases[] = {
        {0.0, 0, true},    {30.0, 0, true},  {30.5, 0, false}, {89.0, 2, false},
        {90.0, 2, true},   {149.0, 2, true}, {150.0, 2, true}, {150.0, 3, false},
        {151.0, 2, false}, {210.0, 4, true}, {270.0, 4, true}, {270.0, 5, false},
    };
    metabolism->blueprint = genome;
    for (const Case& c : cases) {
        world.time().time = c.seconds;
        metabolism->day_night_cycle_duration = c.cycle;
        metabolism->day = true;
        steps(1);
        EXPECT_EQ(metabolism->day, !c.flips) << c.seconds << " s, cycle " << c.cycle;
    }
}

// The comparison keeps no memory of an earlier flip, so consecutive steps within the matching
// minute alternate between night and day.
TEST_F(MetabolismTest, DayFlipsAtEveryStepOfTheMatchingMinuteAndTheRateFollows) {
    metabolism->blueprint = genome;
    metabolism->day_night_cycle_duration = 0;
    metabolism->energy = 50.0f;
    steps(1);  // flips to night before the rate is chosen
    EXPECT_FALSE(metabolism->day);
    EXPECT_NEAR(metabolism->energy, 50.0f - 0.1151f, 1e-4f);
    steps(1);
    EXPECT_TRUE(metabolism->day);
    EXPECT_NEAR(metabolism->energy, 50.0f - 0.1151f - 0.5151f, 1e-4f);
    // After the first half minute it stays as it was left.
    world.time().time = 31.0;
    // 31 s rounds to minute 1, which no longer equals the cycle of 0.
    steps(3);
    EXPECT_TRUE(metabolism->day);
}

TEST_F(MetabolismTest, DigestionEveryEleventhStepLastPortionYieldsNothing) {
    metabolism->blueprint = genome;
    metabolism->day_night_cycle_duration = 5;
    metabolism->energy = 50.0f;
    metabolism->chemicals = {8.0f, -1.0f, 3.0f};

    // Ten steps count digestionTime down from 10 to 0. The next step finds it used up, digests and
    // sets it back to 10.
    steps(10);
    EXPECT_FLOAT_EQ(metabolism->digestionTime, 0.0f);
    EXPECT_EQ(metabolism->chemicals, (std::array<float, 3>{8.0f, -1.0f, 3.0f}));
    const float before = metabolism->energy;
    steps(1);
    EXPECT_FLOAT_EQ(metabolism->digestionTime, 10.0f);
    // A store above zero loses a portion of 5.151 but yields energy only if something is left: 8
    // falls to 2.849 and yields, while 3 falls to -2.151 and yields nothing.
    EXPECT_NEAR(metabolism->chemicals[0], 2.849f, 1e-4f);
    EXPECT_FLOAT_EQ(metabolism->chemicals[1], -1.0f);
    EXPECT_NEAR(metabolism->chemicals[2], -2.151f, 1e-4f);
    EXPECT_NEAR(metabolism->energy, before - 0.5151f + 5.151f, 1e-4f);

    steps(10);
    const float beforeSecond = metabolism->energy;
    steps(1);
    EXPECT_NEAR(metabolism->chemicals[0], -2.302f, 1e-4f);
    EXPECT_NEAR(metabolism->chemicals[2], -2.151f, 1e-4f);  // at or below zero: untouched
    EXPECT_NEAR(metabolism->energy, beforeSecond - 0.5151f, 1e-4f);
}

TEST_F(MetabolismTest, EveryStoreAboveAPortionYields) {
    metabolism->blueprint = genome;
    metabolism->day_night_cycle_duration = 5;
    metabolism->energy = 50.0f;
    metabolism->chemicals = {100.0f, 5.151f, 20.0f};
    metabolism->digestionTime = 0.0f;
    steps(1);
    // Store 1 goes to exactly 0 and yields nothing; the others yield one portion each.
    EXPECT_NEAR(metabolism->energy, 50.0f - 0.5151f + 2.0f * 5.151f, 1e-4f);
    EXPECT_NEAR(metabolism->chemicals[0], 94.849f, 1e-3f);
    EXPECT_FLOAT_EQ(metabolism->chemicals[1], 0.0f);
    EXPECT_NEAR(metabolism->chemicals[2], 14.849f, 1e-4f);
}

TEST_F(MetabolismTest, NoDigestionWhileEnergyIsAHundredOrMore) {
    metabolism->blueprint = genome;
    metabolism->day_night_cycle_duration = 5;
    metabolism->energy = 110.0f;
    metabolism->chemicals = {50.0f, 50.0f, 50.0f};
    // The countdown runs on to 10 - 15 = -5 while digestion is held back. Energy drains to 110 -
    // 15 x 0.5151 = 102.27, still above the limit.
    steps(15);
    EXPECT_FLOAT_EQ(metabolism->digestionTime, -5.0f);
    EXPECT_EQ(metabolism->chemicals, (std::array<float, 3>{50.0f, 50.0f, 50.0f}));
    EXPECT_LT(metabolism->energy, 103.0f);

    metabolism->energy = 99.0f;
    // With the countdown overdue, digestion happens in the very next step. Its yield is not capped
    // at 100: 99 - 0.5151 + 15.453 is about 113.94.
    steps(1);
    EXPECT_FLOAT_EQ(metabolism->digestionTime, 10.0f);
    EXPECT_NEAR(metabolism->energy, 99.0f - 0.5151f + 3.0f * 5.151f, 1e-4f);
}

TEST_F(MetabolismTest, TheEnabledFlagDoesNotStopTheStep) {
    metabolism->blueprint = genome;
    metabolism->day_night_cycle_duration = 5;
    metabolism->energy = 50.0f;
    metabolism->setEnabled(false);
    steps(1);
    EXPECT_NEAR(metabolism->energy, 50.0f - 0.5151f, 1e-4f);
    // Nor does the frame loop run it.
    world.runFrames(30);
    EXPECT_NEAR(metabolism->energy, 50.0f - 0.5151f, 1e-4f);
}

TEST_F(MetabolismTest, DieReleasesTheGenomeComponent) {
    initializeWith({5, 0.0, 0.0, 0.0});
    ASSERT_TRUE(metabolism->blueprint);
    // The ageing factor lives in the blueprint, so after die has cleared it a step must skip
    // ageing and not follow the empty pointer.
    metabolism->die();
    EXPECT_FALSE(metabolism->blueprint);
    metabolism->age = 1.0f;
    steps(1);  // still steps, without ageing
    EXPECT_FLOAT_EQ(metabolism->age, 1.0f);
}

TEST_F(MetabolismTest, SetUpWithoutAGenomeComponentIsLoggedAndChangesNothing) {
    auto& bare = world.createGameObject("Bare").addComponent<Metabolism>();
    bare.energy = 7.0f;
    Random::clearScript();
    // This object has no DNA component, and the genome passed in does not make up for that.
    // initialize must give up before its first draw, which would otherwise shift the random
    // sequence.
    bare.initialize(DNA::emptyGenome());
    EXPECT_FLOAT_EQ(bare.energy, 7.0f);
    EXPECT_EQ(bare.chemicals, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(platform::Debug::capturedTexts(platform::LogLevel::Error).size(), 1u);
    EXPECT_EQ(Random::drawCount(), 0u);
}

}  // namespace
}  // namespace crowd
