/*
 * Checks how raw sensing flags are turned into answers about sensors and whole conditions. The
 * sensors longe and perto combine several flags, so they are compared with truth tables, once with
 * producers in play and once without. The other sensors tested read one flag each, and holdsAll()
 * joins sensors into a condition. The tests set the flags by hand on fresh objects, so no world or
 * citizen is needed.
 */
#include "crowd/behaviour/sensing_flags.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crowd/class_wide.hpp"

namespace crowd {
namespace {

using S = MarkovTemplate::Sensor;

class SensingFlagsTest : public ::testing::Test {
  protected:
    void SetUp() override { resetClassWideState(); }
};

// What a row says about the citizen's needs.
using Need = std::function<bool(bool hungry, bool heat)>;
// These predicates are the last column of the tables: given the two needs, each says whether the
// sensor should hold. kHungryOrNotInHeat fails in one case of four, in heat but not hungry.
const Need kNever = [](bool, bool) { return false; };
const Need kAlways = [](bool, bool) { return true; };
const Need kNotHungry = [](bool hungry, bool) { return !hungry; };
const Need kNotInHeat = [](bool, bool heat) { return !heat; };
const Need kHungryOrNotInHeat = [](bool hungry, bool heat) { return hungry || !heat; };

// No and Yes must stay 0 and 1, because checkTable compares them with its loop counter for the
// producer flag.
enum Near { No = 0, Yes = 1, Either = 2 };

// Mate and prey must be Yes or No, since the check sets their flags by comparing with Yes and
// would treat Either as not near. Only the producer column is expanded.
struct Row {
    Near mate;
    Near prey;
    Near producer;  // Either where the table does not look at it
    Need holds;
};

// One row of a table, checked for every combination of its "either" columns and of the
// two needs.
void checkTable(const char* name, bool hasProdutores, const std::vector<Row>& rows,
                bool (SensingFlags::*sensor)() const) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        for (int producer = 0; producer < 2; ++producer) {
            // A fixed producer column lets one of the two passes through, Either lets both. A
            // fixed row is thus checked 4 times, once per pair of needs, and an Either row 8
            // times.
            if (row.producer != Either && producer != row.producer) continue;
            for (int hungry = 0; hungry < 2; ++hungry) {
                for (int heat = 0; heat < 2; ++heat) {
                    SensingFlags flags;
                    flags.hasProdutores = hasProdutores;
                    flags.bPertoMate = row.mate == Yes;
                    flags.bPertoPrey = row.prey == Yes;
                    flags.bPertoProdutor = producer == 1;
                    flags.bFome = hungry == 1;
                    flags.bHeat = heat == 1;
                    // The sensor is called through a member pointer, which lets the same loop
                    // serve longe and perto. The message counts rows from 1, in the order of the
                    // table.
                    EXPECT_EQ((flags.*sensor)(), row.holds(hungry == 1, heat == 1))
                        << name << " producers " << hasProdutores << " row " << r + 1
                        << " producer near " << producer << " hungry " << hungry << " heat "
                        << heat;
                }
            }
        }
    }
}

TEST_F(SensingFlagsTest, LongeWithProducers) {
    // The seven rows cover all eight combinations of the three near flags, as the Either row
    // stands for two. For example, with a mate near but neither prey nor producer, the citizen
    // counts as far unless it is in heat.
    checkTable("longe", true,
               {
                   {Yes, Yes, Yes, kNever},
                   {Yes, Yes, No, kNotHungry},
                   {Yes, No, Yes, kAlways},
                   {Yes, No, No, kNotInHeat},
                   {No, Yes, Either, kNotHungry},
                   {No, No, Yes, kNotHungry},
                   {No, No, No, kAlways},
               },
               &SensingFlags::longe);
}

TEST_F(SensingFlagsTest, LongeWithoutProducersIgnoresTheProducerFlag) {
    // With Either in every row, the producer flag is tried both ways and must give the same
    // answer, so four rows again cover all eight combinations.
    checkTable("longe", false,
               {
                   {Yes, Yes, Either, kNever},
                   {Yes, No, Either, kNotInHeat},
                   {No, Yes, Either, kNotHungry},
                   {No, No, Either, kAlways},
               },
               &SensingFlags::longe);
}

TEST_F(SensingFlagsTest, PertoWithProducers) {
    // A near mate with no prey or producer counts as near unless the citizen is hungry. With
    // nothing near at all the answer is still true, unlike in the table without producers.
    checkTable("perto", true,
               {
                   {Yes, Yes, Either, kAlways},
                   {Yes, No, Yes, kAlways},
                   {Yes, No, No, kNotHungry},
                   {No, Yes, Yes, kNotInHeat},
                   {No, Yes, No, kHungryOrNotInHeat},
                   {No, No, Yes, kHungryOrNotInHeat},
                   {No, No, No, kAlways},
               },
               &SensingFlags::perto);
}

TEST_F(SensingFlagsTest, PertoWithoutProducersIgnoresTheProducerFlag) {
    checkTable("perto", false,
               {
                   {Yes, Yes, Either, kAlways},
                   {Yes, No, Either, kNotHungry},
                   {No, Yes, Either, kNotInHeat},
                   {No, No, Either, kNever},
               },
               &SensingFlags::perto);
}

TEST_F(SensingFlagsTest, NothingNearIsBothFarAndNearOnlyWithProducers) {
    // Fresh flags have no need and nothing near, so this is the last row of the tables above, now
    // asked through holds() instead of the sensor methods.
    SensingFlags flags;
    flags.hasProdutores = true;
    EXPECT_TRUE(flags.holds(S::longe));
    EXPECT_TRUE(flags.holds(S::perto));
    flags.hasProdutores = false;
    EXPECT_TRUE(flags.holds(S::longe));
    EXPECT_FALSE(flags.holds(S::perto));
}

TEST_F(SensingFlagsTest, PlainSensorsReadTheirOwnFlag) {
    struct Case {
        S sensor;
        bool SensingFlags::*flag;
    };
    const std::vector<Case> cases = {
        {S::ht, &SensingFlags::bHeat},
        {S::hu, &SensingFlags::bFome},
        {S::conhecido, &SensingFlags::bConhecido},
        {S::desconhecido, &SensingFlags::bDesconhecido},
        {S::interact, &SensingFlags::bInteract},
        {S::n_interact, &SensingFlags::bNInteract},
        {S::emergency, &SensingFlags::bEmergency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sensorName(c.sensor));
        SensingFlags flags;
        EXPECT_FALSE(flags.holds(c.sensor));
        // The member access binds first, so this writes the flag that c.flag points to, inside
        // flags.
        flags.*c.flag = true;
        EXPECT_TRUE(flags.holds(c.sensor));
        // No other plain sensor looks at this flag.
        for (const Case& other : cases) {
            // Compares member pointers, which leaves out the case's own sensor and tests the other
            // six.
            if (other.flag != c.flag) {
                EXPECT_FALSE(flags.holds(other.sensor)) << sensorName(other.sensor);
            }
        }
    }
}

TEST_F(SensingFlagsTest, ConditionHoldsWhenEverySensorHoldsAndIgnoresUnknownValues) {
    SensingFlags flags;
    // Without producers and with nothing near, longe holds and perto does not. With producers both
    // would hold, and hungryAndNear could not fail.
    flags.hasProdutores = false;
    flags.bFome = true;
    using C = MarkovTemplate::Condicao;
    C empty;
    C hungryAndFar{S::hu, S::longe};
    C hungryAndNear{S::hu, S::perto};
    // The unknown values are skipped, not counted as failed, so hu alone decides and the condition
    // holds.
    C withUnknown{static_cast<S>(9), S::hu, static_cast<S>(-1), static_cast<S>(1000)};
    C onlyUnknown{static_cast<S>(9)};
    // Skipping an unknown value must not end the check: ht comes after it, is not set, and makes
    // the condition fail.
    C unknownAndFailing{static_cast<S>(42), S::ht};
    // A missing condition is treated like an empty one: nothing to fail, so it holds.
    EXPECT_TRUE(flags.holdsAll(nullptr));
    EXPECT_TRUE(flags.holdsAll(&empty));
    EXPECT_TRUE(flags.holdsAll(&hungryAndFar));
    EXPECT_FALSE(flags.holdsAll(&hungryAndNear));
    EXPECT_TRUE(flags.holdsAll(&withUnknown));
    EXPECT_TRUE(flags.holdsAll(&onlyUnknown));
    EXPECT_FALSE(flags.holdsAll(&unknownAndFailing));
}

TEST_F(SensingFlagsTest, StartsWithNothingSensedAndProducersOn) {
    SensingFlags flags;
    EXPECT_FALSE(flags.bFome || flags.bHeat || flags.bPertoProdutor || flags.bProdutorExists ||
                 flags.bPertoPrey || flags.bPreyExists || flags.bPertoMate || flags.bMateExists ||
                 flags.bConhecido || flags.bDesconhecido || flags.bInteract || flags.bNInteract ||
                 flags.bEmergency);
    EXPECT_TRUE(flags.hasProdutores);
}

}  // namespace
}  // namespace crowd
