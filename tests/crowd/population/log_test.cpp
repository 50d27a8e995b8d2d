/*
 * Checks the diversity indices computed over the registered citizens, which genome bits 13 to 15
 * sort into eight classes. Most tests fill the registry and call the static calculation and
 * formatting directly, without a Log component. The others run the component on demand or by
 * period and count the lines it writes to the captured debug output. Zombies count in their class
 * but not in the number of living that the counts are divided by, which explains the unusual
 * frequencies.
 */
#include "crowd/population/log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/citizen_test_support.hpp"
#include "crowd/population/population_test_support.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"

namespace crowd {
namespace {

using platform::Debug;

class LogTest : public test_support::CrowdTest {
protected:
    // A citizen of genotype class k (bits 13, 14, 15 read as written).
    GajoCitizen& citizenOfClass(int k,
                                GajoCitizen::GajoState state = GajoCitizen::GajoState::VIVO) {
        // Bit 13 is the highest of the three, the reverse of the lowest-first order of the genome
        // getters: class 5 is written as 1, 0, 1 and class 4 as 1, 0, 0.
        GajoCitizen& c = test_support::makeCitizen(world, next++);
        (*c.blueprint->dna)[13] = (k >> 2) & 1;
        (*c.blueprint->dna)[14] = (k >> 1) & 1;
        (*c.blueprint->dna)[15] = k & 1;
        c.iEstado = state;
        return c;
    }
    Log& addLog() { return world.createGameObject("Log").addComponent<Log>(); }
    // Searches inside the text because each index line begins with the play time, not with the
    // word itself.
    static std::size_t indexLines() {
        std::size_t n = 0;
        for (const auto& e : Debug::captured())
            if (e.text.find("Evenness ") != std::string::npos) ++n;
        return n;
    }

    // Not touched by the class-wide reset, so ids stay distinct even when a test empties the
    // registry halfway.
    int next = 0;
};

TEST_F(LogTest, WritesItsStartMessageWithThePlayTimeOnItsFirstFrame) {
    addLog();
    world.step();
    // The play time after one frame of a sixtieth of a second.
    EXPECT_TRUE(Debug::contains("Começou o Log!0.01666667"));
    EXPECT_EQ(indexLines(), 0u) << "nothing is computed unless asked";
}

TEST_F(LogTest, WithNobodyAliveEveryTermIsZeroAndTheFirstFrequencyIsNotANumber) {
    // With nobody living, the frequency of class 000 is 0 / 0, not a number, and so is its
    // logarithm. One zombie makes it 1 / 0, infinity. The terms and both indices stay 0 in either
    // case.
    EXPECT_EQ(Log::indicesLine(2.5f, Log::computeIndices()), "2.5Evenness 0 Shannon 0 NaN 0 NaN");
    citizenOfClass(0, GajoCitizen::GajoState::ZOMBIE);  // classed, but not counted as living
    EXPECT_EQ(Log::indicesLine(2.5f, Log::computeIndices()),
              "2.5Evenness 0 Shannon 0 Infinity 0 Infinity");
}

TEST_F(LogTest, OneGenotypeForAllGivesZeroDiversity) {
    // All three share class 000, so its frequency is 3 / 3 = 1, whose logarithm is 0.
    for (int k = 0; k < 3; ++k) citizenOfClass(0);
    const Log::Indices r = Log::computeIndices();
    EXPECT_EQ(r.living, 3);
    EXPECT_EQ(r.shannon, 0.0);
    EXPECT_EQ(r.evenness, 0.0);
    EXPECT_EQ(Log::indicesLine(10.0f, r), "10Evenness 0 Shannon 0 1 0 0");
    // Another class alone: class 000 is empty, so its logarithm is minus infinity.
    resetClassWideState();
    citizenOfClass(5);
    EXPECT_EQ(Log::indicesLine(1.0f, Log::computeIndices()), "1Evenness 0 Shannon 0 0 0 -Infinity");
}

TEST_F(LogTest, EqualNumbersInAllEightClassesGiveTheLargestIndex) {
    // Two in each class give a frequency of 2 / 16 = 0.125, and the eight terms add up to -ln
    // 0.125 = ln 8, about 2.079.
    for (int k = 0; k < 8; ++k) {
        citizenOfClass(k);
        citizenOfClass(k);
    }
    const Log::Indices r = Log::computeIndices();
    EXPECT_NEAR(r.shannon, std::log(8.0), 1e-6);
    EXPECT_NEAR(r.evenness, 1.0, 1e-6);
    const float p = 0.125f;
    const float lnP = std::log(p);
    // The product is rounded to float before widening; computed in double it could differ in the
    // last digits and fail this exact comparison.
    EXPECT_EQ(r.t[0], static_cast<double>(p * lnP)) << "each term in single precision";
    const std::string line = Log::indicesLine(3.0f, r);
    EXPECT_EQ(line.rfind("3Evenness ", 0), 0u);
    EXPECT_NE(line.find(" 0.125 -0.25993"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 10), " -2.079442") << line;
}

TEST_F(LogTest, ZombiesAreClassedButOnlyTheLivingAreCounted) {
    citizenOfClass(0);
    citizenOfClass(0);
    citizenOfClass(7, GajoCitizen::GajoState::ZOMBIE);
    CitizenFactory::listaGajos.emplace_back(nullptr);  // a removed citizen's slot
    const Log::Indices r = Log::computeIndices();
    EXPECT_EQ(r.living, 2);
    EXPECT_EQ(r.counts[0], 2);
    EXPECT_EQ(r.counts[7], 1);
    // Class 0 gives 2 / 2 = 1 and class 7 gives 1 / 2 = 0.5, since the zombie is missing from the
    // divisor.
    EXPECT_FLOAT_EQ(r.p[0] + r.p[7], 1.5f) << "the frequencies add up to more than 1";
}

TEST_F(LogTest, RunsOnDemandAndOnASettablePeriodOfGameTime) {
    citizenOfClass(0);
    Log& log = addLog();
    world.step();
    log.calculaIndices();
    EXPECT_EQ(indexLines(), 1u);
    EXPECT_TRUE(log.callByName("calculaIndices"));
    EXPECT_EQ(indexLines(), 2u);

    log.setIndicesPeriod(1.0f);
    // Lines fall due at 1, 2 and 3 s, which takes the count from 2 to 5; stopping at 3.5 s keeps
    // clear of the next one.
    world.runFor(3.5);
    EXPECT_EQ(indexLines(), 5u);
    // A period of zero switches the repetition off.
    log.setIndicesPeriod(0.0f);
    world.runFor(3.0);
    EXPECT_EQ(indexLines(), 5u);
}

TEST_F(LogTest, TheScenePeriodSettingStartsWithTheFirstFrame) {
    platform::SceneDescription scene;
    scene.name = "Diversity";
    std::vector<std::string> errors;
    auto parsed = platform::SceneDescription::parse(
        R"({"objects": [{"name": "Log", "components": [{"type": "Log", "indicesPeriod": 2}]}]})",
        "test", errors);
    ASSERT_TRUE(parsed);
    world.sceneManager().load(*parsed);
    auto* log = world.findObjectOfType<Log>();
    ASSERT_TRUE(log);
    EXPECT_FLOAT_EQ(log->indicesPeriod(), 2.0f);
    // A period of 2 s gives lines at about 2 and 4 s; the extra 0.1 s allows for frame rounding.
    world.runFor(4.1);
    EXPECT_EQ(indexLines(), 2u);
}

}  // namespace
}  // namespace crowd
