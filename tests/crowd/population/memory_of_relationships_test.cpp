/*
 * Checks how a memory files encounters: setInteractionPartner finds or appends the partner's
 * entry, updates the entry and the running totals, and after a successful social encounter looks
 * up the genome among the living citizens. Those citizens are found through a class-wide list, so
 * memory and test share state outside the fixture. Several tests make a series of calls on one
 * memory, and the expected counts depend on their order.
 */
#include "crowd/population/memory_of_relationships.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_test_support.hpp"
#include "crowd/population/utils.hpp"

namespace crowd {
namespace {

using Type = MemoryOfRelationships::TypeRelationship;
using State = GajoCitizen::GajoState;

class MemoryOfRelationshipsTest : public ::testing::Test {
protected:
    // Genomes are looked up through static data, so citizens left by an earlier test could
    // otherwise answer to the same ids.
    void SetUp() override { resetClassWideState(); }

    // Compares contents with 42 zeros, not addresses, so it does not matter which zero array was
    // assigned. An entry with no array at all gives false.
    static bool isZeroGenome(const IndividualRelatioship& r) {
        return r.dna && Utils::arrayCompare(*r.dna, std::vector<int>(42, 0));
    }

    platform::World world;
    MemoryOfRelationships memory;
};

TEST_F(MemoryOfRelationshipsTest, StartsEmptyWithNoPartner) {
    // No partner is -1, while a fresh entry has id 0, so an id of 0 does not prove that someone
    // was met.
    EXPECT_EQ(memory.idInteractionPartner, -1);
    EXPECT_TRUE(memory.listOfInteractionPartners.empty());
    EXPECT_EQ(memory.typeOfInteraction, Type::VOID);
    EXPECT_EQ(memory.totalInteractionsN, 0);
    EXPECT_FALSE(memory.isCooperativeInteractionC);
    IndividualRelatioship entry;
    EXPECT_EQ(entry.id, 0);
    EXPECT_TRUE(isZeroGenome(entry));
}

TEST_F(MemoryOfRelationshipsTest, CooperativeCourtshipOfALivingCitizenSharesItsGenome) {
    test_support::makeCitizen(world, 3);
    GajoCitizen& seven = test_support::makeCitizen(world, 7);
    (*seven.blueprint->dna)[13] = 1;

    memory.setInteractionPartner(7, 0.5f, Type::SOCIAL);
    ASSERT_EQ(memory.listOfInteractionPartners.size(), 1u);
    const IndividualRelatioship& entry = memory.listOfInteractionPartners[0];
    EXPECT_EQ(entry.id, 7);
    EXPECT_EQ(entry.qtInteractions, 1);
    EXPECT_EQ(entry.qtCooperations, 1);
    EXPECT_EQ(entry.dna.get(), seven.blueprint->dna.get());  // the array itself
    EXPECT_EQ(memory.totalInteractionsN, 1);
    EXPECT_EQ(memory.totalCooperativeInteractionsW, 1);
    EXPECT_TRUE(memory.isCooperativeInteractionC);
    EXPECT_EQ(memory.typeOfInteraction, Type::SOCIAL);
    EXPECT_EQ(memory.idInteractionPartner, 7);
    // A new entry leaves the with-this-guy totals alone.
    EXPECT_EQ(memory.totalInteracoesComEsteGajo, 0);
    EXPECT_EQ(memory.totalCooperativeActionComEsteGajo, 0);

    // The second meeting takes the path for a known partner. The with-this-guy totals trail the
    // entry by one: the entry goes to 2 while they read 1.
    memory.setInteractionPartner(7, 0.5f, Type::SOCIAL);
    ASSERT_EQ(memory.listOfInteractionPartners.size(), 1u);
    EXPECT_EQ(memory.listOfInteractionPartners[0].qtInteractions, 2);
    EXPECT_EQ(memory.listOfInteractionPartners[0].qtCooperations, 2);
    EXPECT_EQ(memory.totalInteracoesComEsteGajo, 1);
    EXPECT_EQ(memory.totalCooperativeActionComEsteGajo, 1);
    EXPECT_EQ(memory.totalInteractionsN, 2);

    // Changes made in place later (recombination, mutation) are seen through the memory.
    (*seven.blueprint->dna)[0] = 1;
    EXPECT_EQ((*memory.listOfInteractionPartners[0].dna)[0], 1);
}

TEST_F(MemoryOfRelationshipsTest, SuccessMustBePositiveToCountAsCooperative) {
    test_support::makeCitizen(world, 7);
    // Zero is the boundary and must fail just as a negative value does. Each round has a fresh
    // memory whose flag starts true, so the later false proves that the call wrote it.
    for (float success : {0.0f, -1.0f}) {
        MemoryOfRelationships m;
        m.isCooperativeInteractionC = true;
        m.setInteractionPartner(7, success, Type::SOCIAL);
        ASSERT_EQ(m.listOfInteractionPartners.size(), 1u);
        EXPECT_EQ(m.listOfInteractionPartners[0].qtInteractions, 1);
        EXPECT_EQ(m.listOfInteractionPartners[0].qtCooperations, 0);
        EXPECT_TRUE(isZeroGenome(m.listOfInteractionPartners[0])) << success;
        EXPECT_FALSE(m.isCooperativeInteractionC);
        EXPECT_EQ(m.totalCooperativeInteractionsW, 0);
        EXPECT_EQ(m.totalInteractionsN, 1);
    }
}

TEST_F(MemoryOfRelationshipsTest, NonCooperativeEncounterKeepsTheCooperationsAndGenome) {
    GajoCitizen& seven = test_support::makeCitizen(world, 7);
    memory.setInteractionPartner(7, 1.0f, Type::SOCIAL);
    memory.setInteractionPartner(7, 1.0f, Type::SOCIAL);
    // 99 is a marker: an unsuccessful encounter must leave this total as it finds it, while
    // totalInteracoesComEsteGajo still moves on to 2.
    memory.totalCooperativeActionComEsteGajo = 99;
    memory.setInteractionPartner(7, 0.0f, Type::SOCIAL);
    const IndividualRelatioship& entry = memory.listOfInteractionPartners[0];
    EXPECT_EQ(entry.qtInteractions, 3);
    EXPECT_EQ(entry.qtCooperations, 2);
    EXPECT_EQ(entry.dna.get(), seven.blueprint->dna.get());
    EXPECT_EQ(memory.totalInteracoesComEsteGajo, 2);
    EXPECT_EQ(memory.totalCooperativeActionComEsteGajo, 99);
    EXPECT_FALSE(memory.isCooperativeInteractionC);
    EXPECT_EQ(memory.totalCooperativeInteractionsW, 2);
}

TEST_F(MemoryOfRelationshipsTest, TradeNeverStoresAGenome) {
    GajoCitizen& seven = test_support::makeCitizen(world, 7);
    // Citizen 7 is alive and the trade succeeds, so it is the type of the encounter that keeps the
    // genome out.
    memory.setInteractionPartner(7, 1.0f, Type::TRADE);
    ASSERT_EQ(memory.listOfInteractionPartners.size(), 1u);
    EXPECT_EQ(memory.listOfInteractionPartners[0].qtCooperations, 1);
    EXPECT_TRUE(isZeroGenome(memory.listOfInteractionPartners[0]));
    EXPECT_NE(memory.listOfInteractionPartners[0].dna.get(), seven.blueprint->dna.get());
    EXPECT_EQ(memory.typeOfInteraction, Type::TRADE);

    memory.setInteractionPartner(7, 1.0f, Type::TRADE);
    EXPECT_EQ(memory.listOfInteractionPartners[0].qtCooperations, 2);
    EXPECT_TRUE(isZeroGenome(memory.listOfInteractionPartners[0]));
}

TEST_F(MemoryOfRelationshipsTest, VoidRecordsNothing) {
    memory.setInteractionPartner(4, 1.0f, Type::SOCIAL);
    memory.isCooperativeInteractionC = true;
    // A VOID call must change nothing. Handled like the other types, this one would replace
    // partner 4 with -1, clear the flag and add a second entry.
    memory.setInteractionPartner(-1, -1.0f, Type::VOID);
    EXPECT_EQ(memory.idInteractionPartner, 4);
    EXPECT_EQ(memory.totalInteractionsN, 1);
    EXPECT_EQ(memory.listOfInteractionPartners.size(), 1u);
    EXPECT_TRUE(memory.isCooperativeInteractionC);
    EXPECT_EQ(memory.typeOfInteraction, Type::SOCIAL);
}

TEST_F(MemoryOfRelationshipsTest, PartnerNotAliveStillCountsButGivesTheZeroGenome) {
    GajoCitizen& zombie = test_support::makeCitizen(world, 5);
    // The citizen is still listed under id 5, but in this state its genome is not handed out. The
    // cooperation is credited all the same.
    zombie.iEstado = State::ZOMBIE;
    memory.setInteractionPartner(5, 1.0f, Type::SOCIAL);
    ASSERT_EQ(memory.listOfInteractionPartners.size(), 1u);
    EXPECT_EQ(memory.listOfInteractionPartners[0].qtCooperations, 1);
    EXPECT_TRUE(isZeroGenome(memory.listOfInteractionPartners[0]));

    // Recorded while alive, then courted again after it died: the zero array replaces it.
    zombie.iEstado = State::VIVO;
    memory.setInteractionPartner(5, 1.0f, Type::SOCIAL);
    EXPECT_EQ(memory.listOfInteractionPartners[0].dna.get(), zombie.blueprint->dna.get());
    zombie.iEstado = State::ZOMBIE;
    memory.setInteractionPartner(5, 1.0f, Type::SOCIAL);
    // A later successful courtship overwrites the stored pointer, so the memory lets go of the
    // array it shared before.
    EXPECT_NE(memory.listOfInteractionPartners[0].dna.get(), zombie.blueprint->dna.get());
    EXPECT_TRUE(isZeroGenome(memory.listOfInteractionPartners[0]));

    // An id nobody has, and a removed citizen's empty slot.
    CitizenFactory::listaGajos.push_back(nullptr);
    // The search has to step over the null slot, find nobody with id 42 and still append an entry,
    // the second after that of citizen 5.
    memory.setInteractionPartner(42, 1.0f, Type::SOCIAL);
    EXPECT_EQ(memory.listOfInteractionPartners.size(), 2u);
    EXPECT_TRUE(isZeroGenome(memory.listOfInteractionPartners[1]));
}

TEST_F(MemoryOfRelationshipsTest, TheLastLivingCitizenWithTheIdWins) {
    GajoCitizen& first = test_support::makeCitizen(world, 9);
    GajoCitizen& second = test_support::makeCitizen(world, 9);
    GajoCitizen& dead = test_support::makeCitizen(world, 9);
    // The last match is dead and must be passed over without hiding the earlier ones, which leaves
    // the second citizen as the last living one.
    dead.iEstado = State::MORTO;
    memory.setInteractionPartner(9, 1.0f, Type::SOCIAL);
    EXPECT_NE(memory.listOfInteractionPartners[0].dna.get(), first.blueprint->dna.get());
    EXPECT_EQ(memory.listOfInteractionPartners[0].dna.get(), second.blueprint->dna.get());
}

TEST_F(MemoryOfRelationshipsTest, EntriesAreKeptInTheOrderFirstMet) {
    // Repeats update an entry where it stands: 3, 1, 3, 2, 1 makes five interactions but three
    // entries, in the order 3, 1, 2.
    for (int id : {3, 1, 3, 2, 1}) memory.setInteractionPartner(id, 0.0f, Type::TRADE);
    ASSERT_EQ(memory.listOfInteractionPartners.size(), 3u);
    EXPECT_EQ(memory.listOfInteractionPartners[0].id, 3);
    EXPECT_EQ(memory.listOfInteractionPartners[1].id, 1);
    EXPECT_EQ(memory.listOfInteractionPartners[2].id, 2);
    EXPECT_EQ(memory.totalInteractionsN, 5);
    EXPECT_EQ(memory.idInteractionPartner, 1);
    // The answer is the entry's own count: id 3 occurs twice in the sequence and id 2 once, and an
    // id never met gives 0.
    EXPECT_EQ(memory.howManyTimesHaveWeInteractedBefore(3), 2);
    EXPECT_EQ(memory.howManyTimesHaveWeInteractedBefore(2), 1);
    EXPECT_EQ(memory.howManyTimesHaveWeInteractedBefore(8), 0);
}

}  // namespace
}  // namespace crowd
