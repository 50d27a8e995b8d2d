/*
 * Exercises CitizenFactory in the small town set up by TownTest: free spots are drawn, the
 * starting crowd is timed, followers and workers are made, and failures are read back from the
 * captured log. The factory's templates, anchors, quantities and registry are static, so a test
 * sets them directly, runs a static call or the routine started by begin(), and then inspects the
 * registry. Chance is steered by queueing draws in Random before the call under test. World time
 * is advanced with step() and runFor().
 */
#include "crowd/population/citizen_factory.hpp"

#include <gtest/gtest.h>

#include "crowd/locomotion/gajo_follower.hpp"
#include "crowd/locomotion/gajo_worker.hpp"

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/markov_gajo.hpp"
#include "crowd/behaviour/markov_template.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/town_fixture.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::Random;
using platform::Vector3;

// Searched for as a fragment of the logged errors, so it must stay in step with the text the
// routine reports.
constexpr const char* kNoAnchor =
    "Please add at least one anchor to the scene, to define where characters should appear";

class CitizenFactoryTest : public test_support::TownTest {
protected:
    // Creates the component on first use and then returns the same one. Tests that go only through
    // the static members never call it, and so run without a factory component of their own.
    CitizenFactory& factory() {
        if (!factory_) factory_ = &world.createGameObject("Factory").addComponent<CitizenFactory>();
        return *factory_;
    }
    // Gives the object a Gajo but does not enter it in the citizen registry, so it matters to the
    // spot search by its position alone.
    platform::GameObject& person(const Vector3& at) {
        auto& o = world.createGameObject("Person");
        o.transform().setPosition(at);
        o.addComponent<Gajo>();
        return o;
    }
    // Counts by colour alone, whatever the text, so a test using it depends on nothing else being
    // logged in red.
    static std::size_t redLines() {
        std::size_t n = 0;
        for (const auto& l : Debug::lines())
            if (l.color == platform::Color::red()) ++n;
        return n;
    }
    // A draw of insideUnitSphere that gives exactly this direction times the cube root of v.
    static void scriptSphere(double z, double angle, double v) {
        // The order of the three values matters: height z, then angle, then v for the radius. With
        // z = 0 and angle = 0 the direction is (1, 0, 0), with z = 1 it is (0, 0, 1); v = 1 gives
        // the full radius and v = 0 collapses the draw onto the centre.
        Random::scriptAppend(z);
        Random::scriptAppend(angle);
        Random::scriptAppend(v);
    }

    // Null until factory() is first called.
    CitizenFactory* factory_ = nullptr;
};

TEST_F(CitizenFactoryTest, AFreeSpotIsSoughtWithinAtLeastFiveOfThePoint) {
    Random::clearScript();
    scriptSphere(0.0, 0.0, 1.0);  // (1, 0, 0) at full radius
    // A radius of 0 is raised to 5, so the unit vector (1, 0, 0) lands at x = 5 and not on the
    // point itself.
    const Vector3 spot = CitizenFactory::v3GetValidCoordinate(world, {0, 0, 0}, 0.0f);
    EXPECT_NEAR(spot.x, 5.0f, 0.05f);
    EXPECT_NEAR(spot.z, 0.0f, 0.05f);
    EXPECT_NEAR(spot.y, 0.0f, 0.3f) << "on the mesh";
    scriptSphere(1.0, 0.0, 1.0);  // (0, 0, 1) at full radius
    // 12 is above the minimum of 5 and is used as given: (0, 0, 1) lands at z = 12.
    const Vector3 far = CitizenFactory::v3GetValidCoordinate(world, {0, 0, 0}, 12.0f);
    EXPECT_NEAR(far.z, 12.0f, 0.05f);
}

TEST_F(CitizenFactoryTest, ASpotWithTwoPersonsCloseByIsPassedOverAndTheyAreMarkedInRed) {
    // The first draw below lands at (5, 0, 0). This person is 0.5 from it and the next about 0.7,
    // while both are more than 5 from the origin, where the second draw lands.
    person({5, 0, 0.5f});
    person({5.5f, 0, -0.5f});
    person({20, 0, 20});  // far away: not counted
    Random::clearScript();
    scriptSphere(0.0, 0.0, 1.0);  // next to the two persons
    scriptSphere(0.0, 0.0, 0.0);  // the point itself
    const Vector3 spot = CitizenFactory::v3GetValidCoordinate(world, {0, 0, 0}, 5.0f);
    // Nothing left over means both triples were used: the first spot was refused and the second
    // taken.
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_NEAR(spot.x, 0.0f, 0.05f);
    EXPECT_EQ(redLines(), 2u);

    // One person close by is not a crowd.
    person({0.5f, 0, 0});
    Random::clearScript();
    scriptSphere(0.0, 0.0, 0.0);
    // Only the person 0.5 away is near the origin now, and the spot is accepted. A refusal would
    // go on to unscripted draws, which would hardly end within 0.05 of x = 0.
    EXPECT_NEAR(CitizenFactory::v3GetValidCoordinate(world, {0, 0, 0}, 5.0f).x, 0.0f, 0.05f);
}

TEST_F(CitizenFactoryTest, WithNoSpotAfterTwoHundredFiftyAttemptsThePointItselfIsUsed) {
    platform::World bare;  // no walkable mesh at all
    // The counter runs on across calls, so the difference is what counts: 250 attempts of three
    // draws make 750.
    const auto before = Random::drawCount();
    const Vector3 spot = CitizenFactory::v3GetValidCoordinate(bare, {3, 4, 5}, 9.0f);
    // The fallback is the point exactly as passed, height 4 included, with no minimum radius or
    // mesh placement applied.
    EXPECT_EQ(spot, Vector3(3, 4, 5));
    EXPECT_EQ(Random::drawCount() - before, 250u * 3u) << "one sphere draw per attempt";
}

TEST_F(CitizenFactoryTest, TheStartingPopulationComesOneCitizenEveryFiftyMilliseconds) {
    // Frames of 10 ms make the 50 ms pause countable: four frames bring nobody, and the fifth,
    // stepped singly below, brings the first citizen.
    world.setFrameStep(0.01f);
    CitizenFactory::quantity_Production = 3;
    CitizenFactory::anchorRadius_Production = 2.0f;
    factory().begin();
    EXPECT_TRUE(CitizenFactory::listaGajos.empty());
    world.runFor(0.04);
    EXPECT_TRUE(CitizenFactory::listaGajos.empty());
    EXPECT_EQ(Global::gameState, Global::GameStateType::GAME_INITIALIZING);
    world.step();
    ASSERT_EQ(CitizenFactory::listaGajos.size(), 1u);
    EXPECT_EQ(Global::gameState, Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER);
    // More time than the two remaining citizens need, so a size of exactly 3 also shows that the
    // routine ends at the quantity.
    world.runFor(0.2);
    ASSERT_EQ(CitizenFactory::listaGajos.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const GajoCitizen* c = CitizenFactory::listaGajos[static_cast<std::size_t>(k)].get();
        ASSERT_TRUE(c);
        // Ids start at 0 and follow the order of creation. With nobody removed, id, registry slot
        // and the number in the name agree.
        EXPECT_EQ(c->getId(), k);
        EXPECT_EQ(c->gameObject().name(), "Citizen(Clone)" + std::to_string(k));
        EXPECT_EQ(c->iEstado, GajoCitizen::GajoState::VIVO);
        const Vector3 at = c->transform().position();
        // An anchor is drawn for each citizen, so the nearer of the two is measured. The radius of
        // 2 set above is raised to the minimum of 5, and 0.3 is slack.
        const float nearest =
            std::min(Vector3::distance(at, {-8, 0, 0}), Vector3::distance(at, {8, 0, 0}));
        EXPECT_LE(nearest, 5.3f) << "within the radius (at least 5) of an anchor";
    }
    EXPECT_EQ(CitizenFactory::qtGajosSinceBeginning, 3);
    // This counts rounds of the routine, not citizens, so it also advances when a round makes
    // nobody.
    EXPECT_EQ(CitizenFactory::i, 3);
}

TEST_F(CitizenFactoryTest, TheQuantityIsReadAfreshBeforeEachCitizen) {
    CitizenFactory::quantity_Production = 2;
    factory().begin();
    // Just past the first pause: one citizen exists and the second is still due when the quantity
    // changes.
    world.runFor(0.06);
    ASSERT_EQ(CitizenFactory::listaGajos.size(), 1u);
    // Raised in the middle of the routine. A limit copied by begin() would stop the crowd at 2.
    CitizenFactory::quantity_Production = 4;
    world.runFor(1.0);
    EXPECT_EQ(CitizenFactory::listaGajos.size(), 4u);
}

TEST_F(CitizenFactoryTest, AQuantityOfZeroEndsAtOnceAndTheGameStaysInitialising) {
    // No quantity is set here, so the test depends on the fixture leaving it at zero.
    factory().begin();
    world.runFor(1.0);
    EXPECT_TRUE(CitizenFactory::listaGajos.empty());
    EXPECT_EQ(Global::gameState, Global::GameStateType::GAME_INITIALIZING);
}

TEST_F(CitizenFactoryTest, WithoutAnchorsEachAttemptIsReportedAndTheRoutineStillCountsThrough) {
    CitizenFactory::anchors_Production.clear();
    CitizenFactory::quantity_Production = 2;
    factory().begin();
    world.runFor(1.0);
    EXPECT_TRUE(CitizenFactory::listaGajos.empty());
    // One report for each of the two rounds: a round that fails does not end the routine.
    EXPECT_EQ(errorsContaining(kNoAnchor), 2);
    EXPECT_EQ(CitizenFactory::i, 2);
    EXPECT_EQ(Global::gameState, Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER);
}

TEST_F(CitizenFactoryTest, MissingTemplatesOrAnchorsCreateNothingAndSaySo) {
    CitizenFactory::listaTemplates_Adults_Production.clear();
    // The batch path and createGajo() make the same checks. The log is not cleared within this
    // test, so the expected counts add up: 1 after this call, 2 after the next.
    CitizenFactory::criaGajo_Producao(world, 0, 5.0f);
    EXPECT_EQ(errorsContaining("there is no citizen template in the population"), 1);
    EXPECT_EQ(CitizenFactory::createGajo(world, nullptr), nullptr);
    EXPECT_EQ(errorsContaining("there is no citizen template in the population"), 2);

    CitizenFactory::listaTemplates_Adults_Production = {figure};
    CitizenFactory::anchors_Production.clear();
    EXPECT_EQ(CitizenFactory::createGajo(world, nullptr), nullptr);
    EXPECT_EQ(errorsContaining("there is no anchor in the population"), 1);

    // Drawn slots that hold nothing (the manager copies empty slots as they are).
    CitizenFactory::anchors_Production = {nullptr};
    // The list is not empty, so the check for missing anchors passes and the empty slot shows only
    // once index 0 has been drawn.
    Random::script({0});
    CitizenFactory::criaGajo_Producao(world, 0, 5.0f);
    EXPECT_EQ(errorsContaining("anchor 0 of the population is empty"), 1);
    // A usable anchor is put back so that the empty template slot is the only thing left to fail.
    CitizenFactory::anchors_Production = {anchorA};
    CitizenFactory::listaTemplates_Adults_Production = {nullptr};
    Random::clearScript();
    EXPECT_EQ(CitizenFactory::createGajo(world, nullptr), nullptr);
    EXPECT_EQ(errorsContaining("citizen template 0 of the population is empty"), 1);
    EXPECT_TRUE(CitizenFactory::listaGajos.empty());
    // A failed attempt uses up no number, so the next citizen made would still get id 0.
    EXPECT_EQ(CitizenFactory::qtGajosSinceBeginning, 0);
}

TEST_F(CitizenFactoryTest, FollowersAreDrawnTwoAndAHalfPercentAdultsOtherwiseFivePercentChildren) {
    struct Case {
        const char* name;
        bool adultSlotEmpty;
        int childSlots;  // -1: no child templates; 0: one empty slot; 1: one template
        // Queued in the order of use: the adult chance, then a slot index, then the chance for a
        // child template. In {10, 0, 96}, 10 is not above 97.5, child slot 0 is drawn, and 96 is
        // above 95, so a child is made. In {97.6, 1}, the adult chance succeeds and slot 1 is
        // drawn.
        std::vector<double> draws;
        // Checked against the draw counter, which also notices draws made after the script has run
        // out.
        std::size_t drawsMade;
        // Null where the row must log no error at all.
        const char* error;
        int adults;  // followers made, by walking mode
        int children;
    } cases[] = {
        {"adult drawn, its slot empty", true, 1, {97.6, 1}, 2, "Follower:Citizen template is null!", 0, 0},
        {"adult drawn, no child after it", false, 1, {99.0, 0}, 2, nullptr, 1, 0},
        {"exactly 97.5 is no adult; no child templates: no child draws", false, -1, {97.5}, 1, nullptr, 0, 0},
        {"child slot empty", false, 0, {10.0, 0}, 2, "Children template is null!", 0, 0},
        {"child template present, draw above 95", false, 1, {10.0, 0, 96.0}, 3, nullptr, 0, 1},
        {"child template present, draw of exactly 95", false, 1, {10.0, 0, 95.0}, 3, nullptr, 0, 0},
    };
    auto child = platform::Resources::load<platform::ObjectTemplate>("templates/Child");
    // Made before the loop, so draws used in creating the leader stay out of the counts taken for
    // each row.
    GajoCitizen& leader = spawn({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Debug::clearCapture();
        // Two slots, so that a row can draw an empty one while the list still holds a template in
        // slot 0.
        CitizenFactory::listaTemplates_Adults_Production = {figure,
                                                            c.adultSlotEmpty ? nullptr : figure};
        CitizenFactory::listaTemplates_Children_Production.clear();
        // For -1 the list stays empty, which is a different case from a list holding one empty
        // slot: only the latter costs a draw and logs an error.
        if (c.childSlots >= 0)
            CitizenFactory::listaTemplates_Children_Production = {c.childSlots ? child : nullptr};
        Random::clearScript();
        for (double d : c.draws) Random::scriptAppend(d);
        // Followers made by earlier rows stay in the world, so only the increase is judged.
        std::size_t before = world.findObjectsOfType<GajoFollower>().size();
        const auto drawsBefore = Random::drawCount();
        CitizenFactory::criaFollower(world, leader, {0, 0, 0});
        EXPECT_EQ(Random::drawCount() - drawsBefore, c.drawsMade);
        EXPECT_EQ(Random::scriptedLeft(), 0u);
        EXPECT_EQ(errorCount(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_EQ(errorsContaining(c.error), 1);
        }
        auto followers = world.findObjectsOfType<GajoFollower>();
        ASSERT_EQ(followers.size() - before, static_cast<std::size_t>(c.adults + c.children));
        if (followers.size() > before) {
            // Depends on the world listing followers in order of creation, so that the last is the
            // one just made.
            const GajoFollower& made = *followers.back();
            EXPECT_EQ(made.walkingMode, c.adults ? GajoFollower::WalkingMode::ADULT
                                                 : GajoFollower::WalkingMode::CHILD);
            EXPECT_TRUE(Vector3::approximately(made.transform().position(), {1, 0, 0}, 1e-4f))
                << "one unit along x from its leader's spot";
        }
    }
}

TEST_F(CitizenFactoryTest, ADescendantIsNumberedOnAndNamedAfterTheRegistrySize) {
    spawn({0, 0, 0});
    spawn({1, 0, 0});
    // The slot is emptied, not erased, so the registry keeps its two places and later indices do
    // not shift.
    CitizenFactory::listaGajos[0].reset();
    Genome dna = std::make_shared<std::vector<int>>(42, 1);
    GajoCitizen* d = CitizenFactory::createGajo(world, dna);
    ASSERT_TRUE(d);
    // The id goes on from 0 and 1, whatever has become of their slots. The name is not built from
    // the id: it ends in 1 here.
    EXPECT_EQ(d->getId(), 2);
    EXPECT_EQ(d->gameObject().name(), "Citizen(Clone)1");
    // The pointers are compared because the descendant shares the array and does not copy it.
    EXPECT_EQ(d->blueprint->dna.get(), dna.get());
    EXPECT_EQ(CitizenFactory::listaGajos.back().get(), d);
    EXPECT_EQ(CitizenFactory::getIndexGajo(2), 2);
    // The object with id 0 still exists in the world, but the lookup goes through the registry,
    // where its slot is empty.
    EXPECT_EQ(CitizenFactory::getIndexGajo(0), -1) << "empty slots are skipped";
    EXPECT_EQ(factory().getIndexGajo(*d), 2);
}

TEST_F(CitizenFactoryTest, WorkerDefinitionsAreCheckedWithEveryMessage) {
    auto& base = world.createGameObject("Base");
    // Lacks a figure and a base, so it yields two messages; noBase and noDelivery yield one each,
    // four in all.
    ClassWorkerProducao noFigure;
    noFigure.count = 3;
    ClassWorkerProducao noBase;
    noBase.boneco = figure;
    noBase.count = 2;
    ClassWorkerProducao noDelivery;
    noDelivery.boneco = figure;
    noDelivery.posicaoInicial = &base;
    noDelivery.tipo = Profession::ProfessionType::Two_States;
    noDelivery.count = 1;
    // Lacks a delivery object just as noDelivery does, which shows that only the two-state type
    // asks for one.
    ClassWorkerProducao oneState = noDelivery;
    oneState.tipo = Profession::ProfessionType::One_State;
    CitizenFactory::listaDefinicaoWorkers = {noFigure, noBase, noDelivery, oneState};
    factory().GenerateWorkingPopulation();
    // The two with a template and a base are made, the two-state one without its delivery.
    ASSERT_EQ(CitizenFactory::listaProdutores.size(), 2u);
    // The order of the definitions is kept, so the two-state worker comes first and the one-state
    // worker second.
    const GajoWorker& twoState = *CitizenFactory::listaProdutores[0];
    EXPECT_EQ(twoState.type, Profession::ProfessionType::Two_States);
    EXPECT_TRUE(twoState.isWalkingAgent);
    EXPECT_FALSE(twoState.entregaPositionTr);
    EXPECT_EQ(twoState.basePositionTr.get(), &base);
    EXPECT_FALSE(CitizenFactory::listaProdutores[1]->isWalkingAgent);
    EXPECT_TRUE(CitizenFactory::listaProdutores[1]->isReady);
    EXPECT_EQ(errorsContaining(
                  "Please add a character to the list of workers!! Alternatively, please delete "
                  "the empty entry."),
              1);
    EXPECT_EQ(errorsContaining("Please add a base object to the worker definition!"), 2);
    EXPECT_EQ(errorsContaining(
                  "There is no Delivery Object defined in a two state indivivual - Worker section"),
              1);
    // Messages are counted for each definition, not for each worker asked for: counts of 3 and 2
    // do not multiply them.
    EXPECT_EQ(errorCount(), 4);
}

TEST_F(CitizenFactoryTest, ItsFirstFrameBuildsTheSharedBehaviourTemplate) {
    factory();
    // Adding the component builds nothing; the shared list fills in its first frame.
    EXPECT_TRUE(MarkovTemplate::stateList.empty());
    world.step();
    EXPECT_EQ(MarkovTemplate::stateList.size(), 13u);
    CitizenFactory::quantity_Production = 1;
    EXPECT_TRUE(factory().callByName("start")) << "its own start operation begins the population";
    world.runFor(0.1);
    EXPECT_EQ(CitizenFactory::listaGajos.size(), 1u);
}

// A crowd hurried out before the factory's first frame must not copy an empty chain: such
// citizens only ever stood still or walked, and starved.
TEST_F(CitizenFactoryTest, ACrowdMadeAtOnceBeforeTheFirstFrameGetsTheWholeBehaviourChain) {
    CitizenFactory::quantity_Production = 4;
    // Starts the timed routine as well, so the next call has to stop it, or more citizens would
    // follow the four made at once.
    factory().begin();
    factory().GenerateAdultPopulationAtOnce();
    ASSERT_EQ(CitizenFactory::listaGajos.size(), 4u);
    // Kept to compare identity later: a rebuilt table would hold new Estado objects even if their
    // contents were equal.
    const Estado* sharedFirst = MarkovTemplate::stateList.at(0).get();
    for (const auto& citizen : CitizenFactory::listaGajos) {
        ASSERT_TRUE(citizen && citizen->behavior);
        EXPECT_EQ(citizen->behavior->myMarkov->stateCount(), 13u);
    }
    // The factory's first frame keeps the table the crowd copied rather than building another.
    world.runFor(0.2);
    EXPECT_EQ(MarkovTemplate::stateList.at(0).get(), sharedFirst);
    EXPECT_EQ(CitizenFactory::listaGajos.size(), 4u) << "the routine was stopped";
}

}  // namespace
}  // namespace crowd
