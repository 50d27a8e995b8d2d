/*
 * Takes a GajoCitizen through its life: creation, metabolic heartbeat, starvation into a zombie,
 * the walk to the cemetery, rebirth with a recombined genome, and removal with a descendant left
 * behind. Tests change fields such as the energy and let the world step, or call die_e_renasce()
 * and remove() directly. A link between two citizens is held in the interaction handler of each,
 * so its end is checked on both sides. Genomes are shared arrays, which is why pointers are
 * compared as well as contents.
 */
#include "crowd/population/gajo_citizen.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/town_fixture.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/component_fields.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/settings_overrides.hpp"
#include "platform/core/random.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/world_space_label.hpp"

namespace crowd {
namespace {

using platform::Random;
using platform::Vector3;
using State = GajoCitizen::GajoState;
using Link = InteractionHandler::InteractionState;

class GajoCitizenTest : public test_support::TownTest {
protected:
    // Goes through the behaviour engine, so it must not be used on a citizen after remove(), which
    // leaves that reference empty.
    static InteractionHandler& handler(GajoCitizen& c) { return *c.behavior->Interacao(); }
    // Writes into the existing array and does not replace it, so whoever shares the genome sees
    // the new bits.
    static void setGenome(GajoCitizen& c, const std::vector<int>& bits) {
        *c.blueprint->dna = bits;
    }
    // Builds a genome of 42 bits from the positions of its ones: bits({0, 3}) has ones at 0 and 3
    // and zeros elsewhere. Positions must lie from 0 to 41, as the index is not checked.
    static std::vector<int> bits(std::initializer_list<int> ones) {
        std::vector<int> v(42, 0);
        for (int k : ones) v[static_cast<std::size_t>(k)] = 1;
        return v;
    }
    // Puts a partner straight into the memory, without a meeting. The id need not belong to a
    // registered citizen, and the genome is copied into an array of its own, so a rebirth that
    // rewrites the citizen's genome cannot alter it.
    static void remember(GajoCitizen& c, int partnerId, const std::vector<int>& genome) {
        IndividualRelatioship r;
        r.id = partnerId;
        r.dna = std::make_shared<std::vector<int>>(genome);
        handler(c).Memoria.listOfInteractionPartners.push_back(r);
    }
};

TEST_F(GajoCitizenTest, CreationEquipsTheObjectAndBringsTheCitizenToLife) {
    GajoCitizen& c = spawn({2, 0, 3});
    platform::GameObject& o = c.gameObject();

    EXPECT_EQ(c.iEstado, State::VIVO);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(c.getId(), 0);
    // The layer is looked up by name, so the test holds whatever number the layer has.
    EXPECT_EQ(o.layer(), platform::Layers::nameToLayer("Gajos"));
    EXPECT_TRUE(o.getComponent<platform::NavMeshAgent>());

    auto* body = o.getComponent<platform::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_FLOAT_EQ(body->drag(), 0.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.05f);
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->collisionDetectionMode(), platform::CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(body->constraints(), platform::RigidbodyConstraints::FreezeRotationY);
    auto* capsule = o.getComponent<platform::CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FALSE(capsule->isTrigger());
    // With a height of 1.4 around 0.65, the capsule runs from -0.05 to 1.35, just below the
    // object's origin at its foot.
    EXPECT_EQ(capsule->center(), Vector3(0, 0.65f, 0));
    EXPECT_FLOAT_EQ(capsule->radius(), 0.2f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.4f);

    ASSERT_TRUE(c.walker);
    // The parts must refer to one another: the walker to its citizen and to the same animator, and
    // the engine to its owner. A part left unlinked would work on nothing or on another citizen.
    EXPECT_EQ(c.walker->Owner(), &c);
    ASSERT_TRUE(c.anim);
    EXPECT_EQ(c.walker->Animacao(), c.anim.get());
    ASSERT_TRUE(c.anim->runtimeAnimatorController());
    // Shows that the loaded controller knows the flag which the link tests read later.
    EXPECT_TRUE(c.anim->hasParameter("interact"));
    EXPECT_TRUE(c.anim->applyRootMotion());
    EXPECT_EQ(c.anim->cullingMode(), platform::AnimatorCullingMode::CullUpdateTransforms);

    auto* label = o.getComponent<platform::WorldSpaceLabel>();
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->characterSize(), 0.5f);
    EXPECT_EQ(label->anchor(), platform::TextAnchor::UpperCenter);
    EXPECT_EQ(label->alignment(), platform::TextAlignment::Center);
    EXPECT_TRUE(label->text().empty());

    ASSERT_TRUE(c.blueprint);
    ASSERT_TRUE(c.metabolism);
    EXPECT_GT(c.metabolism->gajoFomeEnergyThereshold, 0.0f) << "set up from the genome";
    ASSERT_TRUE(c.behavior);
    EXPECT_EQ(c.behavior->owner(), &c);
    // Without a parent genome the citizen stays where it was asked for, and its tour holds both
    // anchors of the town.
    EXPECT_EQ(c.walker->goalPoints, (std::vector<Vector3>{{-8, 0, 0}, {8, 0, 0}}));
}

TEST_F(GajoCitizenTest, TheHeartbeatRunsTheMetabolicStepFromASecondAfterCreation) {
    world.setFrameStep(0.01f);
    GajoCitizen& c = spawn({0, 0, 0});
    // High enough that three beats cannot bring the citizen near starvation.
    c.metabolism->energy = 500.0f;
    c.metabolism->digestionTime = 100.0f;
    // With frames of 10 ms this ends just short of the first beat, due about a second after
    // creation.
    world.runFor(0.985);
    EXPECT_FLOAT_EQ(c.metabolism->digestionTime, 100.0f);
    // Ticks at about 1.0, 1.1 and 1.2: each pause of 0.09 s is followed by a frame.
    world.runFor(0.28);
    // By now 0.985 + 0.28 = 1.265 s have passed: three beats have run and the fourth, at about 1.3
    // s, has not. Each takes this step off the energy and 1 off the digestion time, hence 97.
    const float step = c.metabolism->decayUnitOfEnergy * c.metabolism->metabolicRate_Day;
    EXPECT_NEAR(c.metabolism->energy, 500.0f - 3.0f * step, 1e-3f);
    EXPECT_FLOAT_EQ(c.metabolism->digestionTime, 97.0f);

    // The beat is a routine of the citizen itself, so this call ends it although the metabolism
    // component stays enabled.
    c.stopAllRoutines();
    world.runFor(0.5);
    EXPECT_FLOAT_EQ(c.metabolism->digestionTime, 97.0f)
        << "stopping the citizen's routines stops it";
}

TEST_F(GajoCitizenTest, ADescendantTakesItsParentsVeryArrayAndStartsAtAGoalPoint) {
    Genome parent = std::make_shared<std::vector<int>>(bits({1, 5, 9}));
    // The position asked for is away from both anchors, so a move to one of them cannot go
    // unnoticed.
    GajoCitizen& child = spawn({3, 0, 3}, parent);
    EXPECT_EQ(child.blueprint->dna.get(), parent.get());
    const Vector3 at = child.transform().position();
    EXPECT_TRUE(at == Vector3(-8, 0, 0) || at == Vector3(8, 0, 0)) << at.toString();

    // The switch is static and is read when a citizen is made. With it off, a descendant stays at
    // the position asked for.
    Global::hasNurseries = false;
    GajoCitizen& stays = spawn({3, 0, 3}, std::make_shared<std::vector<int>>(42, 0));
    EXPECT_EQ(stays.transform().position(), Vector3(3, 0, 3));
}

TEST_F(GajoCitizenTest, StarvationTurnsACitizenIntoAZombieWalkingToItsCemetery) {
    GajoCitizen& c = spawn({0, 0, 0});
    c.deathRadius = 0.5f;  // so that it is not reborn at once
    // Any state other than 1 would serve: the fall into a zombie must visibly put the chain back
    // to 1.
    c.behavior->myMarkov->currentState = 7;
    world.step();
    // Below zero is what counts as starving. The change comes with the next frame, not with this
    // assignment.
    c.metabolism->energy = -0.5f;
    // Remembered to show later that the beats have stopped taking from it.
    const float digestion = c.metabolism->digestionTime;
    world.step();

    EXPECT_EQ(c.iEstado, State::ZOMBIE);
    const BehaviorAI& engine = *c.behavior;
    // Passing moods are wiped: mood and emotion both return to the fixed personality.
    EXPECT_EQ(engine.psy->mood, engine.psy->personality);
    EXPECT_EQ(engine.psy->emotion, engine.psy->personality);
    EXPECT_EQ(engine.myMarkov->currentState, 1);
    EXPECT_EQ(engine.snapshot.action, "Move");
    EXPECT_EQ(engine.snapshot.actionPerformed, 1);
    EXPECT_EQ(engine.snapshot.totalInteractionsN, 0);
    // The snapshot refers to the citizen's own genome array, not to a copy.
    EXPECT_EQ(engine.snapshot.blueprint.get(), c.blueprint->dna.get());
    EXPECT_FALSE(c.metabolism->enabled());
    // The tour is emptied, so the cemetery is the only place left to go. Rebirth has to fill it
    // again.
    EXPECT_TRUE(c.walker->goalPoints.empty());
    EXPECT_EQ(c.walker->preferedPosition, c.walker->cemiterio);
    EXPECT_EQ(c.walker->Navigation()->locomotionMode, Navigation::LocomotionMode::MODE_WALKING);
    EXPECT_LT(Vector3::distance(c.walker->target(), c.walker->cemiterio), 0.5f);

    // A second is time enough for several beats, yet too short for the walk to bring the zombie
    // within the death radius of 0.5.
    world.runFor(1.0);
    EXPECT_FLOAT_EQ(c.metabolism->digestionTime, digestion) << "the metabolism stands still";
    EXPECT_EQ(c.iEstado, State::ZOMBIE);
}

TEST_F(GajoCitizenTest, AStarvingCitizenInALinkBreaksItOnBothSidesAndItsPartnerCarriesOn) {
    GajoCitizen& a = spawn({0, 0, 0});
    GajoCitizen& b = spawn({1, 0, 0});
    a.deathRadius = 0.5f;
    world.step();
    // The second argument is the distance beyond which the link breaks; at 1 apart, only the
    // starvation below can end it.
    a.startInteraction(b, 5.0f);
    // The partner is asked within the call itself, before another frame has run.
    ASSERT_EQ(handler(b).interactionState, Link::WANTS_TO_GET_LINK);
    ASSERT_TRUE(handler(b).isInteracting);
    // Only one side starves. The other must be released by it, or it would wait on a partner that
    // no longer answers.
    a.metabolism->energy = -1.0f;
    world.step();

    EXPECT_EQ(a.iEstado, State::ZOMBIE);
    EXPECT_EQ(handler(a).interactionState, Link::NEPIA);
    EXPECT_FALSE(handler(a).isInteracting);
    EXPECT_FALSE(handler(a).interactingPartner());
    EXPECT_EQ(handler(b).interactionState, Link::NEPIA);
    EXPECT_FALSE(handler(b).isInteracting);
    // A link changes the pace of the partner's engine, so ending it must restore the normal
    // interval too.
    EXPECT_FLOAT_EQ(b.behavior->dispatcherSpeed, Global::normalDispatcherInterval);
    EXPECT_EQ(b.iEstado, State::VIVO);
    EXPECT_FALSE(b.anim->getBool("interact"));
}

TEST_F(GajoCitizenTest, AZombieNearItsTargetIsRebornWithANewTourAndAHeartbeat) {
    GajoCitizen& c = spawn({0, 0, 0});
    world.step();
    c.metabolism->energy = -1.0f;
    world.step();
    ASSERT_EQ(c.iEstado, State::ZOMBIE);
    // An all-zero genome gives the rebirth a memory to clear without having a say in the new
    // genome.
    remember(c, 9, std::vector<int>(42, 0));

    world.step();  // the cemetery lies within the default 250
    // One frame after turning into a zombie the citizen is alive again, because the death radius
    // is left at its default here.
    EXPECT_EQ(c.iEstado, State::VIVO);
    EXPECT_TRUE(c.metabolism->enabled());
    EXPECT_GE(c.metabolism->energy, 0.0f) << "energy drawn again from the genome";
    EXPECT_TRUE(handler(c).Memoria.listOfInteractionPartners.empty());
    // Death emptied the tour, so both anchors must be added afresh, and neither of them twice.
    EXPECT_EQ(c.walker->goalPoints.size(), 2u) << "each anchor once";
    // Rebirth reuses the same object and number; no newcomer enters the registry.
    EXPECT_EQ(c.getId(), 0);
    EXPECT_EQ(c.behavior->myMarkov->currentState, 1);
    const float digestion = c.metabolism->digestionTime;
    world.runFor(1.2);  // a new dispatch loop ticks first a second after it starts
    EXPECT_LT(c.metabolism->digestionTime, digestion) << "ticking again";
}

// Rebirth recombines the genome with the remembered genomes that are not all zeros.
TEST_F(GajoCitizenTest, RebirthRecombinesTheGenomeInPlaceWithTheRememberedGenomes) {
    struct Case {
        const char* name;
        std::vector<int> own;
        std::vector<std::vector<int>> remembered;
        std::vector<double> draws;  // one per tie, in bit order
        std::vector<int> expected;
    };
    // Each bit is a vote between the citizen's own genome and the remembered ones that are not all
    // zeros. A majority sets it, a minority clears it, and a tie is drawn: 0.9 or 0.6 gives 1,
    // while 0.5 or 0.2 gives 0. If empty genomes voted, bits 0 and 3 of the second row would have
    // one vote in three and be lost.
    const Case cases[] = {
        {"empty memory", bits({0, 3}), {}, {}, bits({0, 3})},
        {"only empty genomes",
         bits({0, 3}),
         {std::vector<int>(42, 0), std::vector<int>(42, 0)},
         {},
         bits({0, 3})},
        // Agreeing bits keep their value; bits 1 and 3 differ and are fair draws.
        {"one genome", bits({0, 3}), {bits({0, 1})}, {0.9, 0.2}, bits({0, 1})},
        // Bit 0 in 4 of 4, bit 1 in 3, bit 2 in 2 (a draw), bit 3 in 1.
        {"three genomes",
         bits({0, 1, 2}),
         {bits({0, 1, 3}), bits({0, 1}), bits({0, 2})},
         {0.6},
         bits({0, 1, 2})},
        {"three genomes, tie lost",
         bits({0, 1, 2}),
         {bits({0, 1, 3}), bits({0, 1}), bits({0, 2})},
         {0.5},
         bits({0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new citizen for each row, so no memory or genome carries over from the row before.
        GajoCitizen& g = spawn({0, 0, 0});
        setGenome(g, c.own);
        // A second holder of the array, through which the in-place change must show.
        Genome held = g.blueprint->dna;
        for (std::size_t k = 0; k < c.remembered.size(); ++k)
            remember(g, 50 + static_cast<int>(k), c.remembered[k]);
        // Queued after the citizen is made, so that its creation cannot use up values meant for
        // the ties.
        Random::clearScript();
        for (double d : c.draws) Random::scriptAppend(d);
        g.die_e_renasce();
        // A value left over would mean fewer ties than the row expects.
        EXPECT_EQ(Random::scriptedLeft(), 0u);
        EXPECT_EQ(*held, c.expected) << "written into the array every holder sees";
        EXPECT_EQ(g.blueprint->dna.get(), held.get());
    }
}

TEST_F(GajoCitizenTest, ASecondRebirthWithoutNewPartnersLeavesTheGenomeAsItIs) {
    GajoCitizen& g = spawn({0, 0, 0});
    setGenome(g, bits({4}));
    // Together with its own genome there are three votes, and bits 4, 5 and 6 get two each. No tie
    // can arise, so no draws need scripting.
    remember(g, 3, bits({4, 5, 6}));
    remember(g, 4, bits({5, 6}));
    g.die_e_renasce();
    // A copy, because the next rebirth writes into the same array.
    const std::vector<int> after = *g.blueprint->dna;
    EXPECT_EQ(after, bits({4, 5, 6}));
    // The first rebirth emptied the memory, so there is nobody left to vote with.
    g.die_e_renasce();
    EXPECT_EQ(*g.blueprint->dna, after);
}

TEST_F(GajoCitizenTest, RemovalLeavesADescendantOfTheSameArrayAndBreaksEveryLink) {
    GajoCitizen& gone = spawn({0, 0, 0});
    GajoCitizen& x = spawn({5, 0, 5});
    GajoCitizen& y = spawn({6, 0, 5});
    world.step();
    // These two are linked to each other, not to the citizen removed, and their link must still
    // end because of the partner ids set next.
    x.startInteraction(y, 3.0f);
    handler(y).Memoria.idInteractionPartner = gone.getId();
    handler(x).Memoria.idInteractionPartner = gone.getId();
    // Only an engine paced by a dispatcher forgets the removed partner.
    x.behavior->dispatcher.reset();
    ASSERT_TRUE(y.behavior->dispatcher);
    // Fetched while the engine is still attached, as removal empties gone.behavior.
    Dispatcher& goneDispatcher = *gone.behavior->dispatcher;
    ASSERT_TRUE(goneDispatcher.isDispatcherActive);
    const platform::Ref<Dispatcher> dispatcherRef(goneDispatcher);
    // This shared pointer keeps the array alive after its citizen is destroyed, so the comparison
    // with the descendant's genome holds.
    Genome genome = gone.blueprint->dna;
    const int goneId = gone.getId();
    const platform::Ref<GajoCitizen> goneRef(gone);

    gone.remove();

    // Three slots before and four after: the removed citizen's slot is emptied in place and the
    // descendant is appended.
    ASSERT_EQ(CitizenFactory::listaGajos.size(), 4u);
    GajoCitizen* descendant = CitizenFactory::listaGajos[3].get();
    ASSERT_TRUE(descendant);
    EXPECT_EQ(descendant->getId(), 3);
    EXPECT_EQ(descendant->blueprint->dna.get(), genome.get());
    EXPECT_EQ(descendant->gameObject().name(), "Citizen(Clone)2");
    EXPECT_FALSE(CitizenFactory::listaGajos[0]);
    EXPECT_EQ(CitizenFactory::getIndexGajo(goneId), -1);
    // Until the frame ends the object can still be read: it is marked dead and already cut off
    // from its engine and walker.
    EXPECT_EQ(goneRef->iEstado, State::MORTO);
    EXPECT_FALSE(goneRef->behavior);
    EXPECT_FALSE(goneRef->walker);
    EXPECT_FALSE(handler(x).isInteracting);
    EXPECT_FALSE(handler(y).isInteracting);
    // The engine of y still has a dispatcher, so y forgets the partner; x, whose dispatcher was
    // taken away above, keeps the old id.
    EXPECT_EQ(handler(y).Memoria.idInteractionPartner, -1);
    EXPECT_EQ(handler(x).Memoria.idInteractionPartner, goneId);
    ASSERT_TRUE(dispatcherRef);
    // Stopped and without an owner at once, so it cannot drive a removed citizen in what remains
    // of the frame.
    EXPECT_FALSE(dispatcherRef->isDispatcherActive);
    EXPECT_FALSE(dispatcherRef->owner());
    // Its link stopped, x walks back to its preferred position.
    EXPECT_LT(Vector3::distance(x.walker->target(), x.walker->preferedPosition), 0.5f);

    world.step();
    EXPECT_FALSE(goneRef) << "its object is destroyed at the end of the frame";
    EXPECT_FALSE(dispatcherRef);
}

TEST_F(GajoCitizenTest, RemovingACitizenWhoseSlotIsAlreadyEmptyStillTearsItDown) {
    GajoCitizen& gone = spawn({0, 0, 0});
    GajoCitizen& other = spawn({4, 0, 0});
    // The lookup by id now finds no index, and removal must cope with that without clearing some
    // other slot.
    CitizenFactory::listaGajos[0].reset();
    const platform::Ref<GajoCitizen> goneRef(gone);
    gone.remove();
    // Slot 0 stays empty, slot 1 is the other citizen, and the newcomer takes slot 2.
    ASSERT_EQ(CitizenFactory::listaGajos.size(), 3u);
    EXPECT_EQ(CitizenFactory::listaGajos[1].get(), &other) << "no other slot is cleared";
    EXPECT_TRUE(CitizenFactory::listaGajos[2]) << "a newcomer all the same";
    world.step();
    EXPECT_FALSE(goneRef);
}

TEST_F(GajoCitizenTest, EachFrameKeepsTheWalkFlagOrStopsALinkWithoutPartner) {
    GajoCitizen& c = spawn({0, 0, 0});
    world.step();
    // Setting a target does not touch the animator; the walk flag follows in the citizen's next
    // frame.
    c.walker->target({10, 0, 0});
    world.step();
    EXPECT_TRUE(c.anim->getBool("walk"));
    c.anim->setBool("ataca", true);
    world.step();
    EXPECT_FALSE(c.anim->getBool("ataca")) << "interaction flags cleared while not linked";

    // Forced by hand. Each frame looks for this state and ends it, so a citizen whose partner has
    // vanished does not stay stuck in a link.
    handler(c).isInteracting = true;  // interacting, but with nobody
    world.step();
    EXPECT_FALSE(handler(c).isInteracting);
    EXPECT_FLOAT_EQ(c.behavior->dispatcherSpeed, Global::normalDispatcherInterval);
    EXPECT_LT(Vector3::distance(c.walker->target(), c.walker->preferedPosition), 0.5f);
}

TEST_F(GajoCitizenTest, APartnerFartherThanTheBreakOffDistanceEndsTheLink) {
    GajoCitizen& a = spawn({0, 0, 0});
    GajoCitizen& b = spawn({1, 0, 0});
    world.step();
    a.startInteraction(b, 5.0f);
    world.step();
    EXPECT_TRUE(handler(a).isInteracting) << "within reach, the link holds";
    // Now 6 apart against the limit of 5 given to startInteraction(). The distance is checked in
    // the frame that follows, and the break reaches both sides.
    b.transform().setPosition({6, 0, 0});
    world.step();
    EXPECT_FALSE(handler(a).isInteracting);
    EXPECT_FALSE(handler(b).isInteracting);
}

// The citizen's own component and the class-wide switches are added at run time: they read
// the settings given for them as they are added, before they wake.
TEST_F(GajoCitizenTest, ComponentsAddedAtRunTimeReadTheSettingsGivenForThem) {
    // A template of its own, so that the settings below can be aimed at it and leave the town's
    // usual figure alone.
    assets.folder.write("templates/Settled.json",
                        R"({"name": "Settled", "tag": "Citizen", "children": [{"name": "Head"}]})");
    platform::SettingsOverrides settings;
    std::string error;
    // A setting names the template, the component and the field; for the class-wide switches the
    // component and field are enough.
    for (const char* text : {"templates/Settled/GajoCitizen.proxemia=7.5",
                             "templates/Settled/GajoCitizen.priceMovement=0.4",
                             "templates/Settled/GajoCitizen.mWeight=0.75", "Global.normalDispatcherInterval=2",
                             "Global.hasNurseries=false"})
        ASSERT_TRUE(settings.add(text, error)) << error;
    // Must come before the citizen is made, since a component reads its settings as it is added.
    platform::SettingsOverrides::setForTemplates(settings);

    const auto settled = platform::Resources::load<platform::ObjectTemplate>("templates/Settled");
    // Made by hand and not through spawn(), whose citizens come from another template. The number
    // and the registry entry that creation normally supplies are therefore given below.
    auto& citizen = world.instantiate(*settled, {2, 0, 3}, platform::Quaternion::identity()).addComponent<GajoCitizen>();
    citizen.init(CitizenFactory::qtGajosSinceBeginning++, nullptr);
    CitizenFactory::listaGajos.emplace_back(&citizen);
    EXPECT_FLOAT_EQ(citizen.proxemia, 7.5f);
    EXPECT_FLOAT_EQ(citizen.priceMovement, 0.4f);
    EXPECT_FLOAT_EQ(citizen.deathRadius, 250.0f);  // what is not given keeps its default
    // The reward weights reach the rewards the citizen appraises with.
    EXPECT_FLOAT_EQ(citizen.behavior->rewards->mWeight, 0.75f);
    // Weights are independent: raising one to 0.75 does not rescale the others.
    EXPECT_FLOAT_EQ(citizen.behavior->rewards->uWeight, 0.25f);
    // Copies of another template keep theirs.
    GajoCitizen& plain = spawn({-2, 0, 3});
    EXPECT_FLOAT_EQ(plain.proxemia, 5.25f);
    EXPECT_FLOAT_EQ(plain.priceMovement, 0.01f);
    EXPECT_FLOAT_EQ(plain.behavior->rewards->mWeight, 0.25f);

    // Checking a value (a scratch component that never wakes) leaves the switches alone.
    platform::ComponentFields::read("Global", {{"normalDispatcherInterval", 3}});
    // Still the default of 0.5. The setting of 2 has been waiting since it was given, and neither
    // it nor the checked value of 3 reaches the static switch without a Global component that
    // wakes.
    EXPECT_FLOAT_EQ(Global::normalDispatcherInterval, 0.5f);
    world.createGameObject("Switches").addComponent<Global>();
    EXPECT_FLOAT_EQ(Global::normalDispatcherInterval, 2.0f);
    EXPECT_FALSE(Global::hasNurseries);
    // A switch that no setting names keeps its default.
    EXPECT_TRUE(Global::hasProdutores);
}

}  // namespace
}  // namespace crowd
