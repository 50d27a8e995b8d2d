/*
 * Drives workers through their production cycle and checks the state, animator and position they
 * end up with. A worker near its base goes from BASE to PRODUCAO for 5 s; one with a delivery
 * point then goes through ENTREGA and 5 s of TRANSACIONA before it returns to BASE. The first
 * fixture has no navigation mesh, so its tests place the worker by hand and can hit a distance
 * limit exactly, while the second builds a mesh and lets workers walk. Both fill in a worker's
 * fields, call init() and then step the world, and both reset the class-wide state around each
 * test.
 */
#include "crowd/locomotion/gajo_worker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_override_controller.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "support/world_test.hpp"

using namespace platform;
using crowd::GajoWorker;
using crowd::Profession;
using Estado = GajoWorker::estado;

namespace {

// Returns a new clip on each call, so the tests can tell clips apart by pointer as well as by
// name. The length matters too: it is read back from the animator to prove that the worker plays
// its own clip and not the controller's.
std::shared_ptr<const AnimationClip> makeClip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = true;
    return clip;
}

// A base at (10, 0, 0) and a delivery point at (30, 0, 0). Workers are set up the way the
// factory sets them up, on a bare figure; they do not walk here (there is no navigation
// mesh), so tests move them by hand.
class WorkerTest : public ::testing::Test {
  protected:
    // The reset removes what an earlier test in the same process left in class-wide state. The
    // member initialisers have already run by now, so the world and its two objects exist before
    // it.
    WorkerTest() {
        crowd::resetClassWideState();
        base.transform().setPosition({10, 0, 0});
        delivery.transform().setPosition({30, 0, 0});
    }
    // The destructor body runs before the members are destroyed, so the class-wide state is reset
    // while the world and its workers still exist.
    ~WorkerTest() override { crowd::resetClassWideState(); }

    // Builds a worker ready for its first frame. The fields go in before init(), which swaps the
    // clips into the controller and sets the animator's numbers. Values read later, such as
    // typeOfResourceProduced or idleAction, can still be changed on the returned reference before
    // the world is stepped.
    GajoWorker& makeWorker(Profession::ProfessionType type, const Vector3& at,
                           bool withDelivery = true) {
        GameObject& o = world.createGameObject("Worker");
        o.transform().setPosition(at);
        GajoWorker& w = o.addComponent<GajoWorker>();
        w.type = type;
        w.basePositionTr = &base;
        // With a freedom of zero, scatter() gives a zero offset and draws no random number, which
        // keeps positions exact.
        w.freedomBasePosition = 0.0f;
        w.animationProduction = production;
        // A Two_States worker made with withDelivery false keeps both the delivery point and the
        // transaction clip unset, which is the case of a missing delivery object.
        if (type == Profession::ProfessionType::Two_States && withDelivery) {
            w.entregaPositionTr = &delivery;
            w.animationTransaction = transaction;
        }
        // Moved by hand in these tests.
        w.isWalkingAgent = false;
        // Class 1 puts the production clip into slot "state1" and makes Num_Mercadeiro 1.
        w.classe_animacao = 1;
        w.init();
        return w;
    }

    // The cycle shows up here as 1 while producing and 2 on the way to deliver; 0 is what a
    // controller that has just been restarted reads.
    static int animationState(const GajoWorker& w) {
        return w.animator->getInteger("Animation_State");
    }
    static int numMercadeiro(const GajoWorker& w) {
        return w.animator->getInteger("Num_Mercadeiro");
    }

    // Must stay the first member: base and delivery are created from it, and members are
    // initialised in the order they are declared.
    World world;
    GameObject& base = world.createGameObject("Base");
    GameObject& delivery = world.createGameObject("Delivery");
    std::shared_ptr<const AnimationClip> production = makeClip("Kneading", 3.5f);
    std::shared_ptr<const AnimationClip> transaction = makeClip("Selling", 1.25f);
};

}  // namespace

// --- set-up -----------------------------------------------------------------------------------

TEST_F(WorkerTest, SetUpGivesTheWorkersControllerWithItsOwnClips) {
    // Both workers share one world and stand on the same spot, so the second pass also shows that
    // one set-up does not disturb the next.
    for (auto type :
         {Profession::ProfessionType::One_State, Profession::ProfessionType::Two_States}) {
        SCOPED_TRACE(static_cast<int>(type));
        GajoWorker& w = makeWorker(type, {10, 0, 1});
        ASSERT_TRUE(w.animator);
        // The cast gives null if the worker was left with a plain controller, and the assertion
        // below then stops before any clip is looked up.
        auto swapped = std::dynamic_pointer_cast<const AnimatorOverrideController>(
            w.animator->runtimeAnimatorController());
        ASSERT_TRUE(swapped);
        EXPECT_EQ(swapped->runtimeAnimatorController()->name(), "Mercadeiro");
        EXPECT_EQ(swapped->get("state1"), production);
        // Slot "state9" holds the transaction clip. A One_State worker has none, so the slot must
        // still return the controller's own clip, which carries the slot's name.
        if (type == Profession::ProfessionType::Two_States)
            EXPECT_EQ(swapped->get("state9"), transaction);
        else
            EXPECT_EQ(swapped->get("state9")->name, "state9") << "left as it was";
        EXPECT_EQ(animationState(w), 1);
        EXPECT_EQ(numMercadeiro(w), 1);
        EXPECT_TRUE(w.walker) << "equipped as a walking person first";
        EXPECT_EQ(w.gameObject().layer(), Layers::nameToLayer("Gajos"));
        EXPECT_EQ(w.state, Estado::BASE);
        EXPECT_TRUE(w.isReady);
        // The position at init() is stored, and serving a customer later puts the worker back on
        // it.
        EXPECT_EQ(w.originalPosition, (Vector3{10, 0, 1}));
        ASSERT_TRUE(w._dna);
        // All 42 genes start at zero; the resource type is written over three of them only on the
        // first frame.
        EXPECT_EQ(*w.dna(), std::vector<int>(42, 0));
        EXPECT_EQ(w.chemicals(), (std::array<float, 3>{0, 0, 0})) << "filled on the first frame";
    }
}

// Sets the worker up by hand because makeWorker fixes the class at 1. Class 3 must fill "state3",
// leave "state1" with its own clip and give Num_Mercadeiro 3.
TEST_F(WorkerTest, AnimationClassPicksTheClipSlot) {
    GameObject& o = world.createGameObject("Worker");
    GajoWorker& w = o.addComponent<GajoWorker>();
    w.basePositionTr = &base;
    w.isWalkingAgent = false;
    w.animationProduction = production;
    w.classe_animacao = 3;
    w.init();
    ASSERT_TRUE(w.animator);
    auto swapped = std::dynamic_pointer_cast<const AnimatorOverrideController>(
        w.animator->runtimeAnimatorController());
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->get("state3"), production);
    EXPECT_EQ(swapped->get("state1")->name, "state1");
    EXPECT_EQ(numMercadeiro(w), 3);
}

TEST_F(WorkerTest, MissingWorkersControllerIsReportedAndTheWorkerGoesOn) {
    testing_support::TempDir empty;
    // Has to come before makeWorker, since init() is what looks for the controller and reports
    // that it is missing.
    Resources::setAssetsRoot(empty.path());
    GajoWorker& w = makeWorker(Profession::ProfessionType::One_State, {10, 0, 0});
    EXPECT_EQ(Debug::count(
                  "Please do not delete Mercadeiro controller from Resources/Characters folder!"),
              1u);
    EXPECT_TRUE(w.isReady);
    // Six seconds cover the first 5 s of production and the return through BASE, so PRODUCAO here
    // is the second round and not the first one still running.
    world.runFor(6.0);
    EXPECT_EQ(w.state, Estado::PRODUCAO) << "the cycle runs without animations";
}

// --- genes and stock --------------------------------------------------------------------------

TEST_F(WorkerTest, ResourceTypeIsWrittenIntoGenesTenToTwelveOnTheFirstFrame) {
    using T = GajoWorker::TipoResources;
    // The three genes read as a binary number with gene 10 as the highest bit, counting the
    // letters from a = 0: f is 5, so 1, 0, 1. The last letter, h, breaks the pattern and gives 0,
    // 0, 0 instead of 1, 1, 1.
    struct Case {
        T type;
        int g10, g11, g12;
    };
    const Case cases[] = {{T::a, 0, 0, 0}, {T::b, 0, 0, 1}, {T::c, 0, 1, 0}, {T::d, 0, 1, 1},
                          {T::e, 1, 0, 0}, {T::f, 1, 0, 1}, {T::g, 1, 1, 0}, {T::h, 0, 0, 0}};
    std::vector<GajoWorker*> workers;
    for (const Case& c : cases) {
        GajoWorker& w = makeWorker(Profession::ProfessionType::One_State, {10, 0, 0});
        // Set after init() and still in time, because the genes are written on the first frame.
        w.typeOfResourceProduced = c.type;
        workers.push_back(&w);
    }
    world.step();
    for (std::size_t i = 0; i < workers.size(); ++i) {
        SCOPED_TRACE(i);
        // Comparing the whole vector also proves that the other 39 genes stay at zero.
        std::vector<int> expected(42, 0);
        expected[10] = cases[i].g10;
        expected[11] = cases[i].g11;
        expected[12] = cases[i].g12;
        EXPECT_EQ(*workers[i]->dna(), expected);
    }
}

TEST_F(WorkerTest, StockIsFilledOnceWithAHundredOfEachResource) {
    GajoWorker& w = makeWorker(Profession::ProfessionType::One_State, {10, 0, 0});
    world.step();
    EXPECT_EQ(w.chemicals(), (std::array<float, 3>{100, 100, 100}));
    // chemicals() returns a reference to the worker's own stock, so this takes 10 from the first
    // resource. The 90 must survive 250 s, or about fifty productions.
    w.chemicals()[0] -= 10.0f;  // a citizen ate
    world.runFor(250.0);
    EXPECT_EQ(w.chemicals(), (std::array<float, 3>{90, 100, 100})) << "never refilled";
}

// --- the production cycle -------------------------------------------------------------------

TEST_F(WorkerTest, OneStateWorkerProducesInPlaceOverAndOver) {
    // The worker stands about 2.2 from its base, sqrt(2*2 + 1*1), which is inside the limit of 5,
    // so it can produce without moving.
    GajoWorker& w = makeWorker(Profession::ProfessionType::One_State, {12, 0, 1});
    int productions = 0;
    Estado last = w.state;
    std::set<int> animationStates;
    std::set<int> numbers;
    for (double t = 0.0; t < 21.0; t += world.frameStep()) {
        world.step();
        // Counts entries into PRODUCAO, not frames spent there. This works because the worker is
        // seen outside PRODUCAO for a frame between two rounds. Entries fall at about 0, 5, 10, 15
        // and 20 s, which makes five within 21 s; a sixth would need about 25 s.
        if (w.state == Estado::PRODUCAO && last != Estado::PRODUCAO) ++productions;
        EXPECT_NE(w.state, Estado::ENTREGA);
        last = w.state;
        animationStates.insert(animationState(w));
        numbers.insert(numMercadeiro(w));
    }
    EXPECT_EQ(productions, 5) << "one every 5 s, the next one frame after the last";
    EXPECT_EQ(animationStates, (std::set<int>{0, 1}));
    EXPECT_EQ(numbers, (std::set<int>{1}));
    // Compared exactly, since a one-state worker must not be moved at all.
    EXPECT_EQ(w.transform().position(), (Vector3{12, 0, 1}));
    EXPECT_TRUE(w.animator->getCurrentAnimatorStateInfo(0).isName("1"));
    EXPECT_FLOAT_EQ(w.animator->getCurrentAnimatorStateInfo(0).length, 3.5f) << "its own clip";
}

// Runs the whole cycle three times, placing the worker just outside and then just inside each
// limit. The limits are strict: under 3 from the delivery point to transact and under 5 from the
// base to produce.
TEST_F(WorkerTest, TwoStateWorkerDeliversAndTransactsWithStrictDistances) {
    GajoWorker& w = makeWorker(Profession::ProfessionType::Two_States, {10, 0, 2});
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        world.step();
        ASSERT_EQ(w.state, Estado::PRODUCAO);
        EXPECT_EQ(animationState(w), 1);
        // Slightly more than the 5 s of production, so the change to ENTREGA has happened whatever
        // frame it falls on.
        world.runFor(5.1);
        ASSERT_EQ(w.state, Estado::ENTREGA);
        EXPECT_EQ(animationState(w), 2);

        // 30 - 27 is exactly 3 in floating point, so this tests the limit itself and not a rounded
        // neighbour.
        w.transform().setPosition({27, 0, 0});  // exactly 3 from the delivery point
        world.runFrames(3);
        EXPECT_EQ(w.state, Estado::ENTREGA);
        // Now 2.99 away, just inside the limit.
        w.transform().setPosition({27.01f, 0, 0});
        world.runFrames(2);
        ASSERT_EQ(w.state, Estado::TRANSACIONA);
        EXPECT_TRUE(w.animator->getCurrentAnimatorStateInfo(0).isName("Transaction"));
        EXPECT_FLOAT_EQ(w.animator->getCurrentAnimatorStateInfo(0).length, 1.25f);
        // Together with the two frames above this stays below the 5 s of the transaction, and the
        // next 0.2 s goes past it. The pair of checks brackets the duration from both sides.
        world.runFor(4.9);
        EXPECT_EQ(w.state, Estado::TRANSACIONA);
        world.runFor(0.2);
        ASSERT_EQ(w.state, Estado::BASE);

        w.transform().setPosition({15, 0, 0});  // exactly 5 from the base
        world.runFrames(3);
        EXPECT_EQ(w.state, Estado::BASE);
        // 4.99 from the base. The world.step() that opens the next cycle is what turns this into
        // PRODUCAO.
        w.transform().setPosition({14.99f, 0, 0});
    }
}

TEST_F(WorkerTest, TwoStateWorkerWithoutDeliveryPointProducesAtItsBaseQuietly) {
    GajoWorker& w =
        makeWorker(Profession::ProfessionType::Two_States, {10, 0, 0}, /*withDelivery=*/false);
    w.isWalkingAgent = true;  // as the factory leaves it when the delivery object is missing
    // Lets the set-up and the first production get under way, so that messages logged once at the
    // start are not held against the worker.
    world.runFor(1.0);
    const std::size_t logged = Debug::captured().size();
    int productions = 0;
    // The worker may already be producing here, and that round is then not counted. The 30 s that
    // follow still hold at least five new ones.
    Estado last = w.state;
    for (double t = 0.0; t < 30.0; t += world.frameStep()) {
        world.step();
        if (w.state == Estado::PRODUCAO && last != Estado::PRODUCAO) ++productions;
        EXPECT_NE(w.state, Estado::ENTREGA);
        last = w.state;
    }
    EXPECT_GE(productions, 5);
    EXPECT_EQ(Debug::captured().size(), logged) << "nothing logged frame after frame";
}

TEST_F(WorkerTest, DeliveryPointRemovedOnTheWaySendsTheWorkerBackToProducing) {
    GajoWorker& w = makeWorker(Profession::ProfessionType::Two_States, {10, 0, 0});
    // Past the 5 s of production, so the worker is on its way when the delivery point disappears.
    world.runFor(5.2);
    ASSERT_EQ(w.state, Estado::ENTREGA);
    // The worker still holds its link to this object and has to notice that it is gone. Nothing
    // below uses delivery again.
    world.destroy(delivery);
    world.runFrames(3);
    EXPECT_EQ(w.state, Estado::PRODUCAO);
}

// The fixture is not used, so the class-wide state is reset by hand. The scripted values are drawn
// in a fixed order, the angle first and then a number whose square root scales the radius.
TEST(WorkerScatter, OffsetLiesInTheXYPlaneInsideTheFreedomRadius) {
    crowd::resetClassWideState();
    Random::script({0.0, 1.0});  // angle 0, radius 1
    Vector3 s = GajoWorker::scatter(2.0f);
    EXPECT_NEAR(s.x, 2.0f, 1e-5f);
    EXPECT_NEAR(s.y, 0.0f, 1e-5f);
    EXPECT_EQ(s.z, 0.0f);
    // sqrt(0.25) is 0.5, and 0.5 times the freedom of 2 gives a length of 1. A quarter turn puts
    // all of it on y, while z stays exactly zero.
    Random::script({Mathf::PI / 2.0, 0.25});  // a quarter turn, radius 0.5
    s = GajoWorker::scatter(2.0f);
    EXPECT_NEAR(s.x, 0.0f, 1e-5f);
    EXPECT_NEAR(s.y, 1.0f, 1e-5f);
    EXPECT_EQ(s.z, 0.0f);
    // Taken just before the call with zero freedom, so that any draw inside that call would show
    // up as a difference.
    const auto draws = Random::drawCount();
    EXPECT_EQ(GajoWorker::scatter(0.0f), Vector3::zero());
    EXPECT_EQ(Random::drawCount(), draws) << "no draw without freedom";
}

// --- serving a customer -----------------------------------------------------------------------

TEST_F(WorkerTest, ServingFacesTheCustomerThenJumpsBackAfterOneSecond) {
    GajoWorker& w = makeWorker(Profession::ProfessionType::Two_States, {10, 0, 0});
    // Differs from the class of 1 on purpose: the 4 read at the end can only come from idleAction.
    w.idleAction = 4;
    world.runFor(0.5);
    GameObject& customerObject = world.createGameObject("Customer");
    customerObject.transform().setPosition({10, 0, 5});
    auto& customer = customerObject.addComponent<crowd::GajoCitizen>();
    // Built by hand on a bare citizen, so that there is an interaction flag for the worker to
    // clear when the serving ends.
    customer.behavior = std::make_unique<crowd::BehaviorAI>(customer);
    customer.behavior->Interacao()->isInteracting = true;

    // Saved before startInteraction turns the worker, because the end of the serving must restore
    // this rotation.
    const Quaternion before = w.transform().rotation();
    w.startInteraction(customer);
    EXPECT_EQ(w._client, &customer);
    EXPECT_NEAR(Vector3::angle(w.transform().forward(), {0, 0, 1}), 0.0f, 1e-3f) << "faces it";
    EXPECT_EQ(numMercadeiro(w), 0);
    EXPECT_EQ(animationState(w), 0) << "the controller starts afresh";

    // Moves the worker off its set-up position; otherwise the jump back would leave no trace.
    w.transform().setPosition({11, 0, 0});  // as if it had walked on meanwhile
    // Drops earlier lines, so the colours found below were drawn while the customer was being
    // served.
    Debug::clearLines();
    // 0.9 s is short of the one second of serving, and the 0.2 s further down takes the total to
    // 1.1 s. The first group of checks must see the serving still on, the second must see it over.
    world.runFor(0.9);
    EXPECT_EQ(w._client, &customer);
    EXPECT_TRUE(customer.behavior->Interacao()->isInteracting);
    bool cyan = false, yellow = false;
    for (const auto& line : Debug::lines()) {
        // The cyan line counts only if it starts 2 units from the worker's present position, so it
        // has to follow the worker after it was moved.
        cyan = cyan ||
               (line.color == Color::cyan() &&
                std::abs(Vector3::distance(line.start, w.transform().position()) - 2.0f) < 1e-3f);
        yellow = yellow || line.color == Color::yellow();
    }
    EXPECT_TRUE(cyan && yellow) << "the serving is drawn in the scene view";

    world.runFor(0.2);
    EXPECT_FALSE(w._client);
    EXPECT_EQ(w.transform().position(), w.originalPosition);
    EXPECT_EQ(w.transform().rotation(), before);
    EXPECT_EQ(numMercadeiro(w), 4);
    EXPECT_FALSE(customer.behavior->Interacao()->isInteracting);
}

TEST_F(WorkerTest, CustomerGoneBeforeTheEndOfServingIsSkipped) {
    GajoWorker& w = makeWorker(Profession::ProfessionType::One_State, {10, 0, 0});
    GameObject& customerObject = world.createGameObject("Customer");
    customerObject.transform().setPosition({12, 0, 0});
    auto& customer = customerObject.addComponent<crowd::GajoCitizen>();
    // This customer has no behaviour attached and is destroyed before its second is up. The worker
    // must let go of it without touching it and still return to its set-up position.
    w.startInteraction(customer);
    world.destroy(customerObject);
    world.runFor(1.2);
    EXPECT_FALSE(w._client);
    EXPECT_EQ(w.transform().position(), w.originalPosition);
}

// --- in a scene ---------------------------------------------------------------------------------

namespace {

// Flat walkable ground with a base at the origin and a delivery point 10 m along x; workers
// are created and set up the way the factory does it.
class WorkerSceneTest : public ::testing::Test {
  protected:
    WorkerSceneTest() {
        crowd::resetClassWideState();
        GameObject& ground = world.createGameObject("Ground");
        ground.transform().setPosition({0, -0.1f, 0});
        // A slab 0.2 thick centred at y = -0.1 has its top at y = 0, the height at which the base,
        // the delivery point and the workers are placed. It reaches 30 to each side, well past the
        // delivery point.
        ground.addComponent<NavMeshSource>().setSize({60, 0.2f, 60});
        // Comes after the ground has its size and position, since the mesh is built from the
        // sources present in the world.
        NavMesh::build(world);
        base.transform().setPosition({0, 0, 0});
        delivery.transform().setPosition({10, 0, 0});
    }
    ~WorkerSceneTest() override { crowd::resetClassWideState(); }

    // Differs from makeWorker in that a two-state worker walks by itself and has a freedom of 2
    // around its base. Each call makes its own clips, so these are not shared between workers.
    GajoWorker& addWorker(Profession::ProfessionType type, const Vector3& at) {
        GameObject& o = world.createGameObject("Worker");
        o.transform().setPosition(at);
        GajoWorker& w = o.addComponent<GajoWorker>();
        w.type = type;
        w.basePositionTr = &base;
        w.freedomBasePosition = 2.0f;
        w.animationProduction = makeClip("Kneading", 2.0f);
        if (type == Profession::ProfessionType::Two_States) {
            w.entregaPositionTr = &delivery;
            w.animationTransaction = makeClip("Selling", 2.0f);
            w.isWalkingAgent = true;
        } else {
            w.isWalkingAgent = false;
        }
        w.classe_animacao = 1;
        w.init();
        return w;
    }

    World world;
    GameObject& base = world.createGameObject("Base");
    GameObject& delivery = world.createGameObject("Delivery");
};

}  // namespace

TEST_F(WorkerSceneTest, OneAndTwoStateWorkersRunSeveralCycles) {
    GajoWorker& producer = addWorker(Profession::ProfessionType::One_State, {1, 0, 1});
    GajoWorker& carrier = addWorker(Profession::ProfessionType::Two_States, {-1, 0, -1});
    const Vector3 producerAt = producer.transform().position();

    int productions = 0;
    int transactions = 0;
    Estado lastProducer = producer.state;
    Estado lastCarrier = carrier.state;
    // Starts far above any real distance, so the check against 3 fails if no transaction takes
    // place.
    float nearestToDelivery = 1e9f;
    for (double t = 0.0; t < 110.0; t += world.frameStep()) {
        world.step();
        if (producer.state == Estado::PRODUCAO && lastProducer != Estado::PRODUCAO) ++productions;
        // Samples the distance on the frame the transaction begins, before the worker can set off
        // again.
        if (carrier.state == Estado::TRANSACIONA && lastCarrier != Estado::TRANSACIONA) {
            ++transactions;
            nearestToDelivery = std::min(
                nearestToDelivery,
                Vector3::distance(carrier.transform().position(), delivery.transform().position()));
        }
        lastProducer = producer.state;
        lastCarrier = carrier.state;
    }
    // One production every 5 s would give about 22 in 110 s; 18 leaves some slack.
    EXPECT_GE(productions, 18);
    EXPECT_LT(Vector3::distance(producer.transform().position(), producerAt), 0.01f)
        << "a one-state worker stays at its base";
    EXPECT_GE(transactions, 3) << "produce, walk 10 m, transact, walk back, several times";
    EXPECT_LT(nearestToDelivery, 3.0f);
    EXPECT_FALSE(Debug::contains("Erro exception"));
}

TEST_F(WorkerSceneTest, AWalkingWorkerSetUpAwayFromItsBaseWalksThereAndProduces) {
    // At 6 from the base the worker is outside the limit of 5 and cannot produce until it has
    // walked closer.
    GajoWorker& w = addWorker(Profession::ProfessionType::Two_States, {6, 0, 0});
    ASSERT_EQ(w.state, Estado::BASE);
    // The frame count is only an upper bound that keeps a worker that does not arrive from hanging
    // the test; the state normally ends the loop.
    for (int frame = 0; frame < 60 * 20 && w.state == Estado::BASE; ++frame) world.step();
    EXPECT_EQ(w.state, Estado::PRODUCAO) << "it walked to its base and started producing";
    EXPECT_LT(Vector3::distance(w.transform().position(), base.transform().position()), 5.0f);
}

TEST_F(WorkerSceneTest, AWorkerServedOnItsWayToDeliverGoesOnWithItsTrip) {
    GajoWorker& w = addWorker(Profession::ProfessionType::Two_States, {0, 0, 1});
    GameObject& customerObject = world.createGameObject("Customer");
    customerObject.transform().setPosition({0, 0, 8});
    auto& customer = customerObject.addComponent<crowd::GajoCitizen>();
    // Until it is on its way to the delivery point.
    for (int frame = 0; frame < 60 * 30 && w.state != Estado::ENTREGA; ++frame) world.step();
    ASSERT_EQ(w.state, Estado::ENTREGA);
    // Gives the worker time to set off, so the serving interrupts a trip that is already under
    // way.
    world.runFor(0.5);
    w.startInteraction(customer);
    // Longer than the one second of serving, so the customer has been released and the worker has
    // jumped back to its set-up position.
    world.runFor(1.5);
    ASSERT_FALSE(w._client) << "served";
    ASSERT_EQ(w.state, Estado::ENTREGA);
    // Read after that jump, so the distance checked at the end is covered by walking and not by
    // the jump itself.
    const Vector3 servedAt = w.transform().position();
    int deliveries = 0;
    Estado last = w.state;
    for (double t = 0.0; t < 60.0; t += world.frameStep()) {
        world.step();
        if (w.state == Estado::TRANSACIONA && last != Estado::TRANSACIONA) ++deliveries;
        last = w.state;
    }
    EXPECT_GT(Vector3::distance(w.transform().position(), servedAt), 1.0f) << "it walks on";
    // The first delivery only proves that the interrupted trip was finished. The second needs a
    // return to the base, another production and another trip.
    EXPECT_GE(deliveries, 2) << "it delivers, and comes back for more";
}
