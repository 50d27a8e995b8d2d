/*
 * Tests how a WalkerAI is wired to its Navigation, Gait and agent, how it builds and follows its
 * tour of goal points, and how it is taken down. The tour comes from the class-wide list of
 * production anchors, so anchors must be added before initializeGoalPoints is called. Scripted
 * random numbers fix the starting point and the cemetery, which makes the visiting order exact.
 * Most tests need only a bare object; those on the agent's destination and on walking a whole tour
 * build ground and a mesh first.
 */
#include "crowd/locomotion/walker_ai.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/locomotion/gait.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "locomotion_test_support.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"

using namespace platform;
using crowd::CitizenFactory;
using crowd::GajoCitizen;
using crowd::WalkerAI;

namespace {

class WalkerAITest : public locomotion_test::LocomotionScene {
  protected:
    // A walker on a bare object with only an agent, wired up as a person's set-up does it.
    WalkerAI& makeWalker(const std::string& name = "Gajo") {
        auto& object = world.createGameObject(name);
        object.addComponent<NavMeshAgent>();
        auto& walker = object.addComponent<WalkerAI>();
        // Called by hand, because this is what creates or finds the Navigation and Gait; the
        // object's agent must already be there to be picked up.
        walker.myawake();
        return walker;
    }

    // Sets id and state directly and does not tie the citizen to the walker; tests that need an
    // owner call walker.init themselves.
    GajoCitizen& makeCitizen(WalkerAI& walker, int id) {
        auto& citizen = walker.gameObject().addComponent<GajoCitizen>();
        citizen.id = id;
        citizen.iEstado = GajoCitizen::GajoState::VIVO;
        return citizen;
    }

    // The list belongs to the class, not to the world. The fixture's CrowdReset clears class-wide
    // state before and after each test, so anchors do not carry over.
    void addAnchors(const std::vector<Vector3>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& anchor = world.createGameObject("WalkerAnchor" + std::to_string(i));
            anchor.transform().setPosition(points[i]);
            CitizenFactory::anchors_Production.emplace_back(anchor);
        }
    }
};

const Vector3 A{-10.0f, 0.0f, 0.0f};
const Vector3 B{0.0f, 0.0f, 10.0f};
const Vector3 C{10.0f, 0.0f, 0.0f};

}  // namespace

TEST_F(WalkerAITest, WiringUpAttachesNavigationAndGaitAndKeepsTheController) {
    auto& walker = makeWalker();
    ASSERT_NE(walker.Navigation(), nullptr);
    ASSERT_NE(walker.Gait(), nullptr);
    EXPECT_EQ(walker.Navigation()->parent(), &walker);
    EXPECT_EQ(walker.Gait()->parent(), &walker);
    EXPECT_EQ(walker.Navigation()->agent(), walker.getComponent<NavMeshAgent>());
    EXPECT_EQ(walker.Animacao(), nullptr);  // the object had none yet
    EXPECT_TRUE(walker.goalPoints.empty());
    EXPECT_EQ(walker.Navigation()->locomotionMode, crowd::Navigation::LocomotionMode::MODE_STOPPED);
}

// A second Navigation on the same object would leave the walker steering one while other code
// finds the other, so the component count is checked along with the pointer.
TEST_F(WalkerAITest, WiringUpReusesANavigationAlreadyOnTheObject) {
    auto& object = world.createGameObject("Gajo");
    object.addComponent<NavMeshAgent>();
    auto& existing = object.addComponent<crowd::Navigation>();
    auto& walker = object.addComponent<WalkerAI>();
    walker.myawake();
    EXPECT_EQ(walker.Navigation(), &existing);
    EXPECT_EQ(object.getComponents<crowd::Navigation>().size(), 1u);
}

TEST_F(WalkerAITest, TourStartsAtARandomAnchorAndVisitsTheOthersInListOrder) {
    addAnchors({A, B, C});
    auto& walker = makeWalker();
    // The first draw picks the index where the tour starts, the second the index of the cemetery;
    // swapping the two draws in the walker would break this test.
    Random::script({1, 2});  // first goal point B, cemetery C
    walker.initializeGoalPoints();
    EXPECT_EQ(walker.goalPoints, (std::vector<Vector3>{A, B, C}));
    EXPECT_EQ(walker.currentGoalPoint, 1);
    EXPECT_EQ(walker.preferedPosition, B);
    EXPECT_EQ(walker.cemiterio, C);

    std::vector<Vector3> visited;
    // From index 1 the tour goes to 2 (C), wraps to 0 (A), then on to 1 (B) and 2 (C). The
    // starting point itself is not part of the visited list.
    for (int n = 0; n < 4; ++n) {
        walker.getNextGoalPoint();
        visited.push_back(walker.preferedPosition);
    }
    EXPECT_EQ(visited, (std::vector<Vector3>{C, A, B, C}));
}

TEST_F(WalkerAITest, CemeteryIsDrawnIndependentlyOfTheFirstGoalPoint) {
    addAnchors({A, B, C});
    auto& walker = makeWalker();
    Random::script({2, 0});
    walker.initializeGoalPoints();
    EXPECT_EQ(walker.preferedPosition, C);
    EXPECT_EQ(walker.cemiterio, A);
    // Nothing left over proves that both values were drawn, so the cemetery is not derived from
    // the first draw.
    EXPECT_EQ(Random::scriptedLeft(), 0u);
}

TEST_F(WalkerAITest, ASingleAnchorIsFirstGoalNextGoalAndCemetery) {
    addAnchors({B});
    auto& walker = makeWalker();
    walker.initializeGoalPoints();
    EXPECT_EQ(walker.preferedPosition, B);
    EXPECT_EQ(walker.cemiterio, B);
    // With one point the next index wraps from 0 straight back to 0, so the goal stays valid and
    // unchanged.
    walker.getNextGoalPoint();
    EXPECT_EQ(walker.preferedPosition, B);
    EXPECT_EQ(walker.currentGoalPoint, 0);
}

TEST_F(WalkerAITest, TourIsAppendedToUntilItIsClearedAsAZombieDoes) {
    addAnchors({A, B});
    auto& walker = makeWalker();
    walker.initializeGoalPoints();
    walker.initializeGoalPoints();
    // Each call appends all the anchors: 2 + 2 = 4 points. A caller that wants a fresh tour must
    // clear the list first.
    EXPECT_EQ(walker.goalPoints.size(), 4u);
    walker.goalPoints.clear();
    walker.initializeGoalPoints();
    EXPECT_EQ(walker.goalPoints, (std::vector<Vector3>{A, B}));
}

// Walkers made from the same anchors share one list of their positions; a walker that
// changes its own, or anchors that moved, give lists of their own, and the others keep theirs.
TEST_F(WalkerAITest, WalkersShareTheAnchorsPositionsUntilOneChangesItsOwn) {
    addAnchors({A, B});
    auto& first = makeWalker("First");
    auto& second = makeWalker("Second");
    first.initializeGoalPoints();
    second.initializeGoalPoints();
    // Compares the identity of the underlying list, not its contents; equal contents in separate
    // lists would fail here.
    EXPECT_EQ(first.goalPoints.shared(), second.goalPoints.shared());

    // The first change gives this walker its own copy. Writing into the shared list instead would
    // also alter the second walker's tour.
    first.goalPoints.push_back(C);
    EXPECT_EQ(first.goalPoints, (std::vector<Vector3>{A, B, C}));
    EXPECT_EQ(second.goalPoints, (std::vector<Vector3>{A, B}));
    first.goalPoints.clear();
    EXPECT_EQ(second.goalPoints, (std::vector<Vector3>{A, B}));

    // Moving an anchor makes the shared list out of date. Later walkers must get a new one with
    // the new position, while the second walker keeps the positions it started with.
    CitizenFactory::anchors_Production.front()->transform().setPosition(C);
    auto& third = makeWalker("Third");
    third.initializeGoalPoints();
    EXPECT_EQ(third.goalPoints, (std::vector<Vector3>{C, B}));
    EXPECT_EQ(second.goalPoints, (std::vector<Vector3>{A, B}));
    auto& fourth = makeWalker("Fourth");
    fourth.initializeGoalPoints();
    // The new list is shared in turn, so a moved anchor costs one extra list rather than one for
    // each later walker.
    EXPECT_EQ(fourth.goalPoints.shared(), third.goalPoints.shared());
}

TEST_F(WalkerAITest, NoAnchorsIsReportedAndLeavesTheTourAlone) {
    auto& walker = makeWalker();
    walker.preferedPosition = B;
    walker.initializeGoalPoints();
    EXPECT_TRUE(walker.goalPoints.empty());
    EXPECT_EQ(walker.preferedPosition, B);
    ASSERT_EQ(Debug::capturedTexts(LogLevel::Error).size(), 1u);
    EXPECT_NE(Debug::capturedTexts(LogLevel::Error)[0].find("PopulationManager"),
              std::string::npos);
    // With no anchors the method gives up before drawing, so the random sequence of everything
    // that follows is not shifted.
    EXPECT_EQ(Random::drawCount(), 0u);
}

TEST_F(WalkerAITest, MissingCemeteryAnchorIsReportedAndTheFirstGoalPointServesInstead) {
    addAnchors({A, B});
    // The null entry sits at index 2. The tour leaves it out and holds two points, but the
    // cemetery draw can still land on it.
    CitizenFactory::anchors_Production.emplace_back(nullptr);
    auto& walker = makeWalker();
    // Draw 1 starts the tour at B; draw 2 hits the null anchor, so the cemetery falls back to that
    // first goal point, also B.
    Random::script({1, 2});
    walker.initializeGoalPoints();
    EXPECT_TRUE(Debug::contains("WalkerAI - initialize Goal Points - Cemitery is null"));
    EXPECT_EQ(walker.goalPoints, (std::vector<Vector3>{A, B}));
    EXPECT_EQ(walker.preferedPosition, B);
    EXPECT_EQ(walker.cemiterio, B);
}

TEST_F(WalkerAITest, NextGoalPointWithoutATourNamesTheCitizenAndChangesNothing) {
    auto& walker = makeWalker();
    auto& citizen = makeCitizen(walker, 17);
    // The owner must be set first, since the message is put together from its id and state: 17 and
    // VIVO give "17VIVO".
    walker.init(citizen);
    walker.preferedPosition = C;
    walker.getNextGoalPoint();
    EXPECT_TRUE(Debug::contains("Nao tem goal points!!! 17VIVO"));
    EXPECT_EQ(walker.preferedPosition, C);
    EXPECT_EQ(walker.currentGoalPoint, 0);
}

TEST_F(WalkerAITest, TargetIsTheAgentsDestinationAndIgnoresWritesWithoutAnEnabledAgent) {
    addGround();
    buildMesh();
    auto& walker = makeWalker();
    world.step();
    walker.target({5.0f, 0.0f, 5.0f});
    EXPECT_NEAR(walker.target().x, 5.0f, 0.05f);
    EXPECT_NEAR(walker.target().z, 5.0f, 0.05f);

    auto* agent = walker.getComponent<NavMeshAgent>();
    // A target written while the agent is disabled is dropped, not kept for later: once the agent
    // is enabled again the old destination is still at x = 5.
    agent->setEnabled(false);
    walker.target({-5.0f, 0.0f, -5.0f});
    agent->setEnabled(true);
    EXPECT_NEAR(walker.target().x, 5.0f, 0.05f);

    auto& bare = world.createGameObject("NoAgent").addComponent<WalkerAI>();
    bare.myawake();
    bare.target({1.0f, 0.0f, 1.0f});
    // Without an agent there is no destination to read, so the getter returns zero instead of
    // failing.
    EXPECT_EQ(bare.target(), Vector3::zero());
}

TEST_F(WalkerAITest, InitSetsTheOwnerAndSchedulesTheStuckCheckOnce) {
    auto& walker = makeWalker();
    auto& citizen = makeCitizen(walker, 3);
    walker.init(citizen);
    walker.init(citizen);
    EXPECT_EQ(walker.Owner(), &citizen);
    // The check is scheduled under its method's name as a string, so renaming the method means
    // changing this text as well.
    EXPECT_TRUE(walker.isInvoking("checkIfIsInSamePlaceForTooLong"));
}

TEST_F(WalkerAITest, DieTearsDownNavigationAndGait) {
    auto& walker = makeWalker();
    auto& citizen = makeCitizen(walker, 1);
    walker.init(citizen);
    // The references are taken before die, because the walker's own getters return null
    // afterwards.
    Ref<crowd::Navigation> navigation(walker.Navigation());
    Ref<crowd::Gait> gait(walker.Gait());
    walker.die();
    EXPECT_EQ(walker.Owner(), nullptr);
    EXPECT_EQ(walker.Navigation(), nullptr);
    EXPECT_EQ(walker.Gait(), nullptr);
    EXPECT_EQ(walker.Animacao(), nullptr);
    // Both components outlive the call and are gone only after the next step. Until then others
    // may still reach them, which is why their links to the parent and the agent must already be
    // cut.
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->parent(), nullptr);
    EXPECT_EQ(navigation->agent(), nullptr);
    EXPECT_EQ(gait->parent(), nullptr);
    world.step();
    EXPECT_FALSE(navigation);
    EXPECT_FALSE(gait);
}

TEST_F(WalkerAITest, ACitizenToursItsGoalPointsAcrossTheScene) {
    addGround(40.0f);
    buildMesh();
    const Vector3 west{-15.0f, 0.0f, 0.0f};
    const Vector3 north{0.0f, 0.0f, 15.0f};
    const Vector3 east{15.0f, 0.0f, 0.0f};
    addAnchors({west, north, east});
    WalkerAI& walker = addPerson("Citizen", {0.0f, 0.0f, -10.0f});
    GajoCitizen& citizen = makeCitizen(walker, 0);
    walker.init(citizen);
    // Index 2 is the east, and 0 makes the west the cemetery. From the east the tour wraps to the
    // west, then north, east and west again.
    Random::script({2, 0});  // the tour starts in the east
    walker.initializeGoalPoints();
    world.runFrames(2);
    walker.target(walker.preferedPosition);
    walker.Navigation()->startWalking();

    // What the wander action does: head for the preferred point, and take the next one once
    // within 15 radii of it.
    const float near = 15.0f * walker.Navigation()->RAIO;
    std::vector<Vector3> reached;
    // The limit of 120 simulated seconds ends the loop if the walker gets stuck; the shorter list
    // then fails the comparison below.
    while (reached.size() < 5 && world.time().time < 120.0) {
        world.step();
        if (Vector3::distance(walker.transform().position(), walker.preferedPosition) < near) {
            reached.push_back(walker.preferedPosition);
            walker.getNextGoalPoint();
            // Choosing the next point only changes preferedPosition; the agent has to be sent
            // there separately.
            walker.target(walker.preferedPosition);
        }
    }
    EXPECT_EQ(reached, (std::vector<Vector3>{east, west, north, east, west}));
}

TEST_F(WalkerAITest, SceneFilesCanNameTheLocomotionComponents) {
    // Registration has to come first, as components can be created by name only for types the
    // registry knows.
    crowd::registerComponentTypes();
    auto& object = world.createGameObject("FromAScene");
    for (const char* type : {"WalkerAI", "Navigation", "Gait"})
        EXPECT_NE(ComponentRegistry::create(type, object), nullptr) << type;
    EXPECT_NE(object.getComponent<crowd::Navigation>(), nullptr);
}
