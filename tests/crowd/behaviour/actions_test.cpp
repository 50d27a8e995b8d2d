/*
 * Exercises what a citizen can do: trade, eat from a producer, attack, court, move and wander. The
 * fixture stands two citizens 1.5 apart, and a test sets their stores, connectedness or state,
 * then calls an action through the owner's Actions. The return value is the action's worth, while
 * its effects are read from the metabolism, the memory, the interaction handler, the walker and
 * the engine's dispatcherSpeed. Actions build on one another: an attack trades, and an accepted
 * courtship can go on to reproduz, so a later step may overwrite the label or speed that an
 * earlier one set.
 */
#include "crowd/behaviour/actions.hpp"

#include <gtest/gtest.h>

#include <array>

#include "behaviour_scene.hpp"
#include "crowd/locomotion/navigation.hpp"
#include "crowd/population/global.hpp"
#include "platform/anim/animator.hpp"

namespace crowd {
namespace {

using platform::Vector3;
using Anim = InteractionAnimations::MyState;
using What = Actions::TypeOfActionBeingPerformed;
using State = GajoCitizen::GajoState;
using Link = InteractionHandler::InteractionState;

class ActionsTest : public test_support::BehaviourScene {
  protected:
    // Actions belongs to the owner's engine, and act is a plain pointer to it. The calls are
    // therefore made from the owner's side, with the other as prey or mate.
    void SetUp() override {
        owner = &citizen({0, 0, 0});
        other = &citizen({1.5f, 0, 0});
        act = engine(*owner).actions.get();
    }

    // A citizen can spare what it holds above a quarter of its threshold: with a threshold of 8, a
    // store of 10 leaves 8 to offer.
    static void stores(GajoCitizen& g, const std::array<float, 3>& c, float threshold) {
        g.metabolism->chemicals = c;
        g.metabolism->gajoFomeEnergyThereshold = threshold;
    }

    GajoCitizen* owner = nullptr;
    GajoCitizen* other = nullptr;
    Actions* act = nullptr;
};

// --- trading ----------------------------------------------------------------------------

TEST_F(ActionsTest, TradeWorkedExample) {
    // The quarter is 2 for both. The owner offers 10 - 2 = 8 of resource 0 and the other 9 - 2 = 7
    // of resource 2, so 7 go each way. The worth is 1 - 1/7. Resource 1, at -1 for the owner,
    // stays out of it.
    stores(*owner, {10.0f, -1.0f, 2.0f}, 8.0f);
    stores(*other, {1.0f, 3.0f, 9.0f}, 8.0f);

    // By trial nothing changes hands, but both gains are set.
    EXPECT_FLOAT_EQ(act->negoceia(other, false), 1.0f - 1.0f / 7.0f);
    EXPECT_EQ(owner->metabolism->chemicals, (std::array<float, 3>{10.0f, -1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(memory(*owner).ganhoTradingOrSocializing, 7.0f);
    EXPECT_FLOAT_EQ(memory(*other).ganhoTradingOrSocializing, 7.0f);

    // The same call with true moves the goods: the owner's resource 0 falls from 10 to 3 and its
    // resource 2 rises from 2 to 9. The worth equals that of the trial.
    EXPECT_FLOAT_EQ(act->negoceia(other, true), 1.0f - 1.0f / 7.0f);
    EXPECT_EQ(owner->metabolism->chemicals, (std::array<float, 3>{3.0f, -1.0f, 9.0f}));
    EXPECT_EQ(other->metabolism->chemicals, (std::array<float, 3>{8.0f, 3.0f, 2.0f}));
}

TEST_F(ActionsTest, TradeWithoutCounterOfferIsWorthNothing) {
    stores(*owner, {10.0f, 0.0f, 0.0f}, 8.0f);
    stores(*other, {1.0f, 1.0f, 1.0f}, 8.0f);  // nothing above its quarter threshold
    // A gain left from an earlier trade, to show that a failed one resets it to 0.
    memory(*owner).ganhoTradingOrSocializing = 3.0f;
    EXPECT_FLOAT_EQ(act->negoceia(other, true), 0.0f);
    EXPECT_FLOAT_EQ(memory(*owner).ganhoTradingOrSocializing, 0.0f);
    EXPECT_EQ(owner->metabolism->chemicals, (std::array<float, 3>{10.0f, 0.0f, 0.0f}));
}

TEST_F(ActionsTest, TradeTruncatesAndSettlesEveryOfferTheFirstCounterOfferFills) {
    // Two offers (0 and 1), both filled by the prey's resource 2; the amounts are 3 and 2.
    stores(*owner, {5.9f, 4.5f, 0.0f}, 8.0f);
    stores(*other, {0.0f, 0.0f, 9.0f}, 24.0f);  // spares 3
    // The total is 3 + 2 = 5. The prey's spare 3 counts in full against each offer, so it hands
    // over 5 and ends at 4, under its quarter of 6.
    EXPECT_FLOAT_EQ(act->negoceia(other, true), 1.0f - 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(owner->metabolism->chemicals[0], 5.9f - 3.0f);
    EXPECT_FLOAT_EQ(owner->metabolism->chemicals[1], 4.5f - 2.0f);
    EXPECT_FLOAT_EQ(owner->metabolism->chemicals[2], 5.0f);
    EXPECT_FLOAT_EQ(other->metabolism->chemicals[2], 4.0f);
}

TEST_F(ActionsTest, TradeWithNoPreyDoesNothing) {
    memory(*owner).ganhoTradingOrSocializing = 3.0f;
    EXPECT_FLOAT_EQ(act->negoceia(nullptr, true), 0.0f);
    // Without a prey the old gain stays, unlike a trade that finds no counter-offer, which sets it
    // to 0.
    EXPECT_FLOAT_EQ(memory(*owner).ganhoTradingOrSocializing, 3.0f);
}

// --- eating from a producer -------------------------------------------------------------

TEST_F(ActionsTest, EatingFromAProducerWorkedExample) {
    GajoWorker& baker = worker({0, 0, 1}, {0, 0, 0}, {4.0f, 25.0f, 10.0f});
    owner->metabolism->chemicals = {0.0f, -1.0f, 5.0f};

    // The return value is the sum of what the owner gains: 15 of resource 0 and 4 of resource 2.
    // The baker gives up 4 of resource 0 and 10 of resource 1, so the amounts on the two sides
    // differ.
    EXPECT_FLOAT_EQ(act->ataca(&baker), 19.0f);

    EXPECT_EQ(owner->metabolism->chemicals, (std::array<float, 3>{15.0f, -1.0f, 9.0f}));
    EXPECT_EQ(baker.chemicals(), (std::array<float, 3>{0.0f, 15.0f, 10.0f}));
    // The gain is relative: 4 units of resource 2 over the 5 held before. The 15 units added to an
    // empty resource 0 do not show in it.
    EXPECT_FLOAT_EQ(memory(*owner).ganhoTradingOrSocializing, 4.0f / 5.0f);
    EXPECT_EQ(owner->whatAmIDoing, What::COME_PRODUTOR);
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 12.0f);
    EXPECT_TRUE(handler(*owner).isInteracting);
    EXPECT_TRUE(owner->walker->Animacao()->enabled());
}

TEST_F(ActionsTest, EatingWithNothingInStoreBeforeDividesByAHundredth) {
    GajoWorker& baker = worker({0, 0, 1}, {0, 0, 0}, {3.0f, 0.0f, 0.0f});
    owner->metabolism->chemicals = {-1.0f, -1.0f, 0.0f};
    EXPECT_FLOAT_EQ(act->ataca(&baker), 3.0f);
    // The owner held 0 of resource 2, so 0.01 takes the place of the divisor and the gain stays
    // finite, at 300.
    EXPECT_FLOAT_EQ(memory(*owner).ganhoTradingOrSocializing, 3.0f / 0.01f);
}

TEST_F(ActionsTest, AttackingNoProducerOnlyTracks) {
    // The label is copied to Global for the citizen whose id is stored here, so without this line
    // the Global check below would not hold.
    Global::whoIsBeingTracked = owner->id;
    // ataca takes a worker or a citizen, and the cast chooses the worker's version for a null
    // pointer.
    EXPECT_FLOAT_EQ(act->ataca(static_cast<GajoWorker*>(nullptr)), 0.0f);
    EXPECT_EQ(owner->whatAmIDoing, What::COME_PRODUTOR);
    EXPECT_EQ(Global::whatAmIDoing, What::COME_PRODUTOR);
    EXPECT_FALSE(handler(*owner).isInteracting);
}

// --- attacking a citizen ----------------------------------------------------------------

TEST_F(ActionsTest, AnAttackThatTradesIsCooperative) {
    // A threshold of 30 gives a quarter of 7.5. The owner spares 12.5 of resource 0 and the other
    // 4.5 of resource 2, cut to 4, so the attack is worth 1 - 1/4 and the owner keeps 16.
    stores(*owner, {20.0f, 0.0f, 0.0f}, 30.0f);
    stores(*other, {1.0f, 0.0f, 12.0f}, 30.0f);
    engine(*owner).relaxation = 0.8f;
    const float energy = owner->metabolism->energy;

    EXPECT_FLOAT_EQ(act->ataca(other), 1.0f - 1.0f / 4.0f);

    // The two get matching halves of one animation pair, the attacker the half with the
    // initiative.
    EXPECT_EQ(animation(*owner), Anim::ATACK_YESinitiative_WIN);
    EXPECT_EQ(animation(*other), Anim::ATACK_NOinitiative_WIN);
    EXPECT_EQ(owner->whatAmIDoing, What::ATACA_COOPERA);
    EXPECT_EQ(other->whatAmIDoing, What::ATACA_COOPERA);
    EXPECT_TRUE(memory(*owner).isCooperativeInteractionC);
    EXPECT_TRUE(memory(*other).isCooperativeInteractionC);
    EXPECT_FLOAT_EQ(owner->metabolism->chemicals[0], 16.0f);  // traded for real
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - owner->priceAttack);
    // Linked for 10 - 2.5 x relaxation seconds.
    EXPECT_EQ(handler(*owner).interactingPartner(), other);
    EXPECT_EQ(handler(*owner).interactionState, Link::WANTS_TO_GET_LINK);
    // 10 - 2.5 x 0.8 = 8.
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 8.0f);
    EXPECT_TRUE(handler(*owner).isInteracting);
    EXPECT_TRUE(handler(*other).isInteracting);
    // It stops where it stands.
    EXPECT_LT(Vector3::distance(owner->walker->target(), owner->transform().position()), 0.3f);
}

TEST_F(ActionsTest, AnAttackThatCannotTradeIsNotCooperative) {
    // With empty stores the owner has nothing to offer, so the trade inside the attack is worth 0.
    stores(*owner, {0.0f, 0.0f, 0.0f}, 30.0f);
    EXPECT_FLOAT_EQ(act->ataca(other), 0.0f);
    EXPECT_EQ(animation(*owner), Anim::ATACK_YESinitiative_LOSE);
    EXPECT_EQ(animation(*other), Anim::ATACK_NOinitiative_LOSE);
    EXPECT_EQ(owner->whatAmIDoing, What::ATACA_NAOCOOPERA);
    // The other's label is the same as in a traded attack. The memory flags below tell the two
    // cases apart.
    EXPECT_EQ(other->whatAmIDoing, What::ATACA_COOPERA);
    EXPECT_FALSE(memory(*owner).isCooperativeInteractionC);
    EXPECT_FALSE(memory(*other).isCooperativeInteractionC);
    EXPECT_EQ(handler(*owner).interactingPartner(), other);  // linked all the same
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 10.0f);
}

TEST_F(ActionsTest, AnAttackOnACitizenThatIsNotAliveOnlyCosts) {
    // A target that is not alive gets no trade and no link, but the price of the attack is still
    // paid.
    other->iEstado = State::ZOMBIE;
    const float energy = owner->metabolism->energy;
    Global::whoIsBeingTracked = owner->id;
    EXPECT_FLOAT_EQ(act->ataca(other), 0.0f);
    EXPECT_EQ(owner->whatAmIDoing, What::ATACA);
    EXPECT_EQ(Global::whatAmIDoing, What::ATACA);
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - owner->priceAttack);
    EXPECT_EQ(handler(*owner).interactingPartner(), nullptr);
    EXPECT_FALSE(handler(*owner).isInteracting);
    // The attacker heads for the target here, whereas a linked attack stops it on the spot.
    EXPECT_LT(Vector3::distance(owner->walker->target(), other->transform().position()), 0.3f);
}

// --- courting ---------------------------------------------------------------------------

TEST_F(ActionsTest, AnAcceptedCourtshipForRealMates) {
    // The other accepts while its connectedness is below 2 x 30 = 60, so 59 is just inside.
    other->metabolism->connectedness = 59.0f;  // below twice its threshold of 30
    owner->metabolism->connectedness = 10.0f;
    engine(*owner).relaxation = 1.0f;
    const float energy = owner->metabolism->energy;
    const float boost = owner->metabolism->boostConnectednessWithEncounters;

    EXPECT_FLOAT_EQ(act->attemptMate(other, true), 1.0f);

    EXPECT_EQ(animation(*owner), Anim::MATE_YESinitiative_WIN);
    EXPECT_EQ(animation(*other), Anim::MATE_NOinitiative_WIN);
    EXPECT_EQ(owner->whatAmIDoing, What::REPRODUZ);  // reproduz tracks last
    EXPECT_EQ(other->whatAmIDoing, What::ATTEMPT_MATE_COOPERA);
    EXPECT_TRUE(memory(*owner).isCooperativeInteractionC);
    EXPECT_TRUE(memory(*other).isCooperativeInteractionC);
    EXPECT_TRUE(handler(*owner).isInteracting);
    EXPECT_TRUE(handler(*other).isInteracting);
    EXPECT_EQ(handler(*owner).interactingPartner(), other);
    // The link sets 2.5 first and reproduz then overwrites it with 2.
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 2.0f);  // reproduz after the 2.5
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - 5.0f);
    // Once for the link, once for the mating.
    EXPECT_FLOAT_EQ(owner->metabolism->connectedness, 10.0f + 2.0f * boost);
    EXPECT_FLOAT_EQ(other->metabolism->connectedness, 59.0f + 2.0f * boost);
    // The partner's engine recorded its snapshot.
    EXPECT_EQ(engine(*other).snapshot.position, other->transform().position());
}

TEST_F(ActionsTest, AnAcceptedCourtshipByTrialLinksWithoutMating) {
    other->metabolism->connectedness = 0.0f;
    const float energy = owner->metabolism->energy;
    // With false the courtship has the same worth and still links, but reproduz does not run: no 5
    // energy is spent, the courting label stays and the speed remains at the link's 2.5.
    EXPECT_FLOAT_EQ(act->attemptMate(other, false), 1.0f);
    EXPECT_EQ(owner->whatAmIDoing, What::ATTEMPT_MATE_COOPERA);
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 2.5f);
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy);
    EXPECT_EQ(handler(*owner).interactionState, Link::WANTS_TO_GET_LINK);
}

TEST_F(ActionsTest, ACourtshipAtExactlyTwiceTheThresholdIsRefused) {
    // The comparison is strict, so 60 is already too much.
    other->metabolism->connectedness = 60.0f;
    // Both flags are set beforehand, so that the checks below show the refusal clearing them.
    handler(*owner).isInteracting = true;
    memory(*owner).isCooperativeInteractionC = true;
    EXPECT_FLOAT_EQ(act->attemptMate(other, true), 0.0f);
    EXPECT_EQ(animation(*owner), Anim::MATE_YESinitiative_LOSE);
    EXPECT_EQ(animation(*other), Anim::MATE_NOinitiative_LOSE);
    EXPECT_EQ(owner->whatAmIDoing, What::ATTEMPT_MATE_NAOCOOPERA);
    EXPECT_EQ(other->whatAmIDoing, What::ATTEMPT_MATE_NAOCOOPERA);
    EXPECT_FALSE(memory(*owner).isCooperativeInteractionC);
    EXPECT_FALSE(handler(*owner).isInteracting);
    EXPECT_FALSE(handler(*other).isInteracting);
    EXPECT_EQ(handler(*owner).interactingPartner(), nullptr);
    EXPECT_EQ(handler(*owner).interactionState, Link::NEPIA);
}

TEST_F(ActionsTest, ACourtshipOfNobodyOrOfTheDeadIsWorthNothing) {
    EXPECT_FLOAT_EQ(act->attemptMate(nullptr, true), 0.0f);
    EXPECT_EQ(owner->whatAmIDoing, What::ATTEMPT_MATE);
    other->iEstado = State::ZOMBIE;
    // A connectedness of 0 would be accepted from a living partner, so the refusal here comes from
    // its state.
    other->metabolism->connectedness = 0.0f;
    EXPECT_FLOAT_EQ(act->attemptMate(other, true), 0.0f);
    EXPECT_EQ(other->whatAmIDoing, What::NEPIA);
    EXPECT_EQ(engine(*other).snapshot.action, "Move");  // still recorded
}

TEST_F(ActionsTest, ReproducingCostsFiveAndSlowsTheTicks) {
    // Switched off first, to show that reproduz turns the animator on again.
    owner->walker->Animacao()->setEnabled(false);
    const float energy = owner->metabolism->energy;
    EXPECT_FLOAT_EQ(act->reproduz(), 0.0f);
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - 5.0f);
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 2.0f);
    EXPECT_EQ(owner->whatAmIDoing, What::REPRODUZ);
    EXPECT_TRUE(owner->walker->Animacao()->enabled());
}

// --- moving and wandering -----------------------------------------------------------------

TEST_F(ActionsTest, MovingWalksToTheTargetAndTracksTheTrackedCitizenOnly) {
    // With the other as the tracked citizen, the owner's move sets its own label and leaves Global
    // at NEPIA.
    Global::whoIsBeingTracked = other->id;
    const float energy = owner->metabolism->energy;
    EXPECT_FLOAT_EQ(act->move(Vector3{5, 0, 5}), 0.0f);
    EXPECT_LT(Vector3::distance(owner->walker->target(), {5, 0, 5}), 0.3f);
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - owner->priceMovement);
    EXPECT_EQ(owner->walker->Navigation()->locomotionMode,
              Navigation::LocomotionMode::MODE_WALKING);
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 1.0f);
    EXPECT_EQ(owner->whatAmIDoing, What::MOVE);
    EXPECT_EQ(Global::whatAmIDoing, What::NEPIA);

    Global::whoIsBeingTracked = owner->id;
    act->move(other);
    EXPECT_LT(Vector3::distance(owner->walker->target(), other->transform().position()), 0.3f);
    EXPECT_EQ(Global::whatAmIDoing, What::MOVE);

    const Vector3 before = owner->walker->target();
    // A null citizen gives no new target, so the walker keeps the one it had.
    EXPECT_FLOAT_EQ(act->move(static_cast<GajoCitizen*>(nullptr)), 0.0f);
    EXPECT_EQ(owner->walker->target(), before);
}

TEST_F(ActionsTest, WanderingHeadsForThePreferredPointAndPaysTwice) {
    WalkerAI& walker = *owner->walker;
    walker.goalPoints = {{2, 0, 0}, {-8, 0, 4}};
    walker.currentGoalPoint = 0;
    // The owner stands at the origin, 2 from this point, which counts as reached. The next one,
    // about 8.9 away, does not, so the second wander keeps it.
    walker.preferedPosition = {2, 0, 0};  // within 15 radii: on to the next point
    const float energy = owner->metabolism->energy;

    EXPECT_FLOAT_EQ(act->wander(), -0.01f);

    EXPECT_EQ(walker.preferedPosition, Vector3(-8, 0, 4));
    EXPECT_LT(Vector3::distance(walker.target(), {-8, 0, 4}), 0.3f);
    // Wandering has a price of its own, and the move it leads to is paid on top.
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - 2.0f * owner->priceMovement);
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 5.0f);
    EXPECT_EQ(walker.Navigation()->locomotionMode, Navigation::LocomotionMode::MODE_WALKING);

    // Farther than 15 radii from the preferred point: it stays the goal.
    act->wander();
    EXPECT_EQ(walker.preferedPosition, Vector3(-8, 0, 4));
}

TEST_F(ActionsTest, AZeroTargetWandersOnceAndAZeroPreferredPointStopsTheHandOver) {
    WalkerAI& walker = *owner->walker;
    walker.goalPoints = {{-8, 0, 4}};
    walker.preferedPosition = {-8, 0, 4};
    float energy = owner->metabolism->energy;
    // A zero target stands for having none, so the walker wanders. Two prices paid mean one round
    // of wandering with its move.
    act->makeMovement(Vector3::zero());
    EXPECT_LT(Vector3::distance(walker.target(), {-8, 0, 4}), 0.3f);
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 5.0f);  // wandered
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - 2.0f * owner->priceMovement);

    // Nowhere to wander to: one round of wandering that moves nowhere, then it returns.
    owner->transform().setPosition({3, 0, 3});
    // With no goal points and a zero preferred point, wandering has no target to hand on. Handing
    // on the zero would ask for wandering again.
    walker.goalPoints.clear();
    walker.preferedPosition = Vector3::zero();
    energy = owner->metabolism->energy;
    act->makeMovement(Vector3::zero());
    EXPECT_FLOAT_EQ(engine(*owner).dispatcherSpeed, 5.0f);
    // One price and not two: the wandering was paid for, but no move followed.
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - owner->priceMovement);
    EXPECT_EQ(owner->whatAmIDoing, What::MOVE);
}

TEST_F(ActionsTest, MovingToAMateByTransform) {
    const float energy = owner->metabolism->energy;
    // This one is static: it takes the citizen itself and a transform, so it needs no Actions
    // object. It pays the price of one movement.
    EXPECT_FLOAT_EQ(Actions::moveToMate(*owner, other->transform()), 0.01f);
    EXPECT_LT(Vector3::distance(owner->walker->target(), other->transform().position()), 0.3f);
    EXPECT_FLOAT_EQ(owner->metabolism->energy, energy - owner->priceMovement);
}

TEST_F(ActionsTest, TeardownDropsTheOwnerAndTheAnimationSelector) {
    // The engine still holds the object after die, so act can be used below. Without an owner,
    // wander still returns its usual -0.01, and trading and courting are worth 0.
    act->die();
    EXPECT_EQ(act->owner(), nullptr);
    EXPECT_EQ(act->myanimations, nullptr);
    EXPECT_FLOAT_EQ(act->wander(), -0.01f);
    EXPECT_FLOAT_EQ(act->negoceia(other, true), 0.0f);
    EXPECT_FLOAT_EQ(act->attemptMate(other, true), 0.0f);
}

}  // namespace
}  // namespace crowd
