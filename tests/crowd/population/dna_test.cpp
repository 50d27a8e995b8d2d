/*
 * Checks the genome component: how its bits are drawn, inherited, mutated, released and decoded
 * into genes. Tests script the random draws, one per bit in index order, then compare the bits or
 * what the getters decode from them. Genomes are shared arrays, so inheritance is checked by
 * comparing pointers as well as contents. The genome length is class-wide, so the fixture resets
 * such state before each test.
 */
#include "crowd/population/dna.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "crowd/class_wide.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"

namespace crowd {
namespace {

using platform::Random;

class DNATest : public ::testing::Test {
protected:
    void SetUp() override { resetClassWideState(); }

    DNA& addGenome(const char* name = "Citizen") {
        return world.createGameObject(name).addComponent<DNA>();
    }
    // Writes the lowest bit of value at index first, the order in which the getters decode. Value
    // 5 at 19 with width 3 sets bits 19 and 21 and clears 20. Bits of value beyond width are
    // dropped, and the range must lie inside the array, since indexing is unchecked.
    static void setGene(DNA& g, int first, int width, int value) {
        for (int i = 0; i < width; ++i)
            (*g.dna)[static_cast<std::size_t>(first + i)] = (value >> i) & 1;
    }

    platform::World world;
};

TEST_F(DNATest, StartsAsFortyTwoZeros) {
    DNA& g = addGenome();
    ASSERT_TRUE(g.dna);
    EXPECT_EQ(*g.dna, std::vector<int>(42, 0));
    EXPECT_EQ(DNA::DNA_LENGHT, 42);
}

TEST_F(DNATest, RandomGenomeDrawsFortyTwoFairBitsInIndexOrder) {
    DNA& g = addGenome();
    // Bit i gets draw i; a draw must exceed 0.5 to give a 1.
    std::vector<int> expected(42);
    Random::clearScript();
    for (int i = 0; i < 42; ++i) {
        // The middle value is exactly 0.5, so a comparison that accepted equality would turn a
        // third of the zeros expected here into ones.
        const double draw = (i % 3 == 0) ? 0.9 : (i % 3 == 1 ? 0.5 : 0.1);
        Random::scriptAppend(draw);
        expected[static_cast<std::size_t>(i)] = draw > 0.5 ? 1 : 0;
    }
    g.initializeGType(nullptr);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    // An empty script shows that at least 42 draws were taken; this count shows that none followed
    // them.
    EXPECT_EQ(Random::drawCount(), 42u);
    EXPECT_EQ(*g.dna, expected);
}

TEST_F(DNATest, AgeingAndIntrospectionFactorsComeFromTheFirstTwoGenes) {
    DNA& g = addGenome();
    Random::clearScript();
    // Bits 0..3 = 1, 1, 0, 1: ageing gene 3, introspection gene 2; the rest 0.
    for (double d : {0.9, 0.9, 0.1, 0.9}) Random::scriptAppend(d);
    for (int i = 4; i < 42; ++i) Random::scriptAppend(0.0);
    g.initializeGType(nullptr);
    // Each two-bit gene is divided by ten: bits 1, 1 read as 1 + 2 = 3 and give 0.3, while bits 0,
    // 1 read as 2 and give 0.2.
    EXPECT_FLOAT_EQ(g.agingFactor, 0.3f);
    EXPECT_FLOAT_EQ(g.introspectionFactor, 0.2f);
}

TEST_F(DNATest, GettersReadTheirGeneLowestBitFirst) {
    struct Case {
        int first;
        int width;
        int value;
        int (DNA::*getter)() const;
        const char* name;
    };
    const Case cases[] = {
        {19, 3, 5, &DNA::getSleepCycle, "sleep cycle"},
        {22, 6, 37, &DNA::getP, "P"},
        {28, 6, 1, &DNA::getA, "A"},
        {34, 6, 62, &DNA::getD, "D"},
        {13, 2, 2, &DNA::getConnectedness, "connectedness"},
        {40, 2, 3, &DNA::getEnergyTolerance, "energy tolerance"},
    };
    // Each getter is tried on a genome with only its gene set, then on one with everything but its
    // gene set. The second catches a wrong start or width, which surrounding zeros would hide.
    for (const Case& c : cases) {
        DNA& g = addGenome();
        setGene(g, c.first, c.width, c.value);
        EXPECT_EQ((g.*c.getter)(), c.value) << c.name;
        // Bits just outside the gene do not count.
        DNA& neighbours = addGenome();
        for (int i = 0; i < 42; ++i) (*neighbours.dna)[static_cast<std::size_t>(i)] = 1;
        setGene(neighbours, c.first, c.width, 0);
        EXPECT_EQ((neighbours.*c.getter)(), 0) << c.name;
    }
}

TEST_F(DNATest, GettersReadTheCurrentBitsEveryTime) {
    DNA& g = addGenome();
    setGene(g, 40, 2, 1);
    EXPECT_EQ(g.getEnergyTolerance(), 1);
    setGene(g, 40, 2, 3);
    EXPECT_EQ(g.getEnergyTolerance(), 3);
}

TEST_F(DNATest, PersonalityIsThePADGenesOverSixtyThree) {
    DNA& g = addGenome();
    setGene(g, 22, 6, 63);
    setGene(g, 28, 6, 0);
    // 63 is the largest six-bit value, so the genes 63, 0 and 21 cover both ends of the 0 to 1
    // range and a third of it.
    setGene(g, 34, 6, 21);
    const platform::Vector3 p = g.getPersonality();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 21.0f / 63.0f);
}

TEST_F(DNATest, DescendantTakesTheParentsVeryArrayAndMutatesItInPlace) {
    DNA& parent = addGenome("Parent");
    setGene(parent, 0, 2, 3);  // bits 0, 1 set
    // A separate handle to the array, so that the checks below notice if either genome is given a
    // new one.
    Genome parentArray = parent.dna;

    DNA& child = addGenome("Child");
    // Bit 0 flips (draw < 0.1), bit 1 stays (0.1 is not below 0.1), bit 2 flips 0 -> 1.
    Random::clearScript();
    Random::scriptAppend(0.05);
    Random::scriptAppend(0.1);
    Random::scriptAppend(0.0);
    for (int i = 3; i < 42; ++i) Random::scriptAppend(0.5);
    child.initializeGType(parent.dna);

    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_EQ(child.dna.get(), parentArray.get());
    EXPECT_EQ(parent.dna.get(), parentArray.get());
    EXPECT_EQ((*parent.dna)[0], 0);
    EXPECT_EQ((*parent.dna)[1], 1);
    EXPECT_EQ((*parent.dna)[2], 1);
    // The child's factors come from the mutated bits: ageing gene 0b10.
    EXPECT_FLOAT_EQ(child.agingFactor, 0.2f);
}

// Mutation tests for non-zero instead of inverting arithmetically: a 2 must become 0, where 1 - 2
// would give -1.
TEST_F(DNATest, AMutatedNonZeroBitBecomesZero) {
    DNA& parent = addGenome("Parent");
    (*parent.dna)[5] = 2;  // not a proper bit, still counts as set
    DNA& child = addGenome("Child");
    Random::clearScript();
    for (int i = 0; i < 42; ++i) Random::scriptAppend(i == 5 ? 0.0 : 0.9);
    child.initializeGType(parent.dna);
    EXPECT_EQ((*child.dna)[5], 0);
}

TEST_F(DNATest, DieReleasesTheArrayButOtherHoldersKeepIt) {
    DNA& g = addGenome();
    setGene(g, 19, 3, 6);
    Genome memory = g.dna;
    // The genome component and this local handle are the two holders; die() gives up the first.
    EXPECT_EQ(memory.use_count(), 2);
    g.die();
    EXPECT_FALSE(g.dna);
    EXPECT_EQ(memory.use_count(), 1);
    EXPECT_EQ((*memory)[20], 1);
    // Nothing left to read: the getters report an absent gene instead of failing.
    EXPECT_EQ(g.getSleepCycle(), -1);
}

TEST_F(DNATest, LengthIsClassWideAndReset) {
    // Changes the length for every genome made from here on, which is why the reset at the end is
    // part of what is tested.
    DNA::DNA_LENGHT = 10;
    EXPECT_EQ(DNA::emptyGenome()->size(), 10u);
    resetClassWideState();
    EXPECT_EQ(DNA::DNA_LENGHT, 42);
    EXPECT_EQ(DNA::emptyGenome()->size(), 42u);
}

TEST_F(DNATest, RegisteredByTypeName) {
    registerComponentTypes();
    ASSERT_TRUE(platform::ComponentRegistry::has("DNA"));
    auto& object = world.createGameObject("Scene citizen");
    auto* made = platform::ComponentRegistry::create("DNA", object);
    // The registry hands back a pointer that has to be cast, so the cast confirms the concrete
    // type made for the name.
    EXPECT_NE(dynamic_cast<DNA*>(made), nullptr);
}

}  // namespace
}  // namespace crowd
