/*
 * Checks which events the crowd tells its listeners and what they carry. A Recorder subscribes,
 * the test drives citizens of a small town through links, starvation, courtship and trade, and the
 * recorded events are then filtered by kind and compared. Since a Recorder sees what happens while
 * it is alive, most tests create it after the citizens are spawned and the world has made one
 * step, which keeps those earlier events out of the counts.
 */
#include "crowd/events/crowd_events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/behaviour/actions.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/population/metabolism.hpp"
#include "crowd/population/town_fixture.hpp"

namespace crowd {
namespace {

using Kind = CrowdEvent::Kind;

// Every event told while it lives, in order.
struct Recorder {
    // A copy of the event that outlasts the callback; the detail is turned into a string of its
    // own for that reason.
    struct Seen {
        Kind kind;
        int citizen;
        int other;
        std::string detail;
        double amount;
        std::int64_t frame;
    };
    std::vector<Seen> seen;
    // Declared after seen, so it is destroyed first and the callback cannot write to a vector that
    // is gone. The callback holds this, so a Recorder must stay where it was made.
    CrowdEvents::Subscription subscription{[this](const CrowdEvent& e) {
        seen.push_back({e.kind, e.citizen, e.other, std::string(e.detail), e.amount, e.frame});
    }};

    // Keeps the order in which the events were told and returns copies, so a result does not grow
    // when more events arrive; the tests call it again after each step.
    std::vector<Seen> of(Kind kind) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.kind == kind) out.push_back(s);
        return out;
    }
};

class CrowdEventsTest : public test_support::TownTest {
  protected:
    static InteractionHandler& handler(GajoCitizen& c) { return *c.behavior->Interacao(); }
};

TEST_F(CrowdEventsTest, ACitizenIsToldCreatedWithItsNumberAndPlace) {
    // Must exist before the spawns, since the creation events are what is being tested.
    Recorder events;
    spawn({0, 0, 0});
    GajoCitizen& second = spawn({3, 0, -2});
    const auto created = events.of(Kind::Created);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1].citizen, second.id);
    EXPECT_EQ(created[1].other, -1);
    EXPECT_EQ(eventKindName(Kind::Created), "created");
}

// One link, one start and one end, however many times its stops run (both sides, the
// dispatch loop, the upkeep), and the end says why.
TEST_F(CrowdEventsTest, ALinkIsToldOnceStartedAndOnceEndedWithWhy) {
    GajoCitizen& a = spawn({0, 0, 0});
    GajoCitizen& b = spawn({1, 0, 0});
    world.step();
    Recorder events;
    a.startInteraction(b, 5.0f);
    // The first side to stop tells the end, so the event names b as the citizen and a as the
    // other. The two stops after it find the link already ended and add nothing.
    handler(b).stop(link_end::completed);
    handler(a).stop(link_end::completed);
    handler(b).stop();
    ASSERT_EQ(events.of(Kind::LinkStarted).size(), 1u);
    EXPECT_EQ(events.of(Kind::LinkStarted)[0].citizen, a.id);
    EXPECT_EQ(events.of(Kind::LinkStarted)[0].other, b.id);
    const auto ended = events.of(Kind::LinkEnded);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].citizen, b.id);
    EXPECT_EQ(ended[0].other, a.id);
    EXPECT_EQ(ended[0].detail, "completed");

    // Started again while still on: the old link ends as replaced, a new one begins.
    a.startInteraction(b, 5.0f);
    // This replaces the link begun on the line above, although the two sides have swapped roles.
    // That makes three starts in total but two ends, as the last link is still on.
    b.startInteraction(a, 5.0f);
    ASSERT_EQ(events.of(Kind::LinkStarted).size(), 3u);
    ASSERT_EQ(events.of(Kind::LinkEnded).size(), 2u);
    EXPECT_EQ(events.of(Kind::LinkEnded)[1].detail, "replaced");
}

TEST_F(CrowdEventsTest, StarvationAndRebirthAreToldAndALinkEndsAsTheZombiesOwn) {
    GajoCitizen& a = spawn({0, 0, 0});
    GajoCitizen& b = spawn({1, 0, 0});
    world.step();
    Recorder events;
    a.startInteraction(b, 5.0f);
    // An energy below zero makes a starve in the next step, while its link with b is still on.
    a.metabolism->energy = -1.0f;
    world.step();  // starves
    world.step();  // the cemetery lies within the default rebirth radius: reborn
    ASSERT_EQ(events.of(Kind::BecameZombie).size(), 1u);
    EXPECT_EQ(events.of(Kind::BecameZombie)[0].citizen, a.id);
    ASSERT_EQ(events.of(Kind::Reborn).size(), 1u);
    // The rebirth must come in a later frame than the starvation, not in the same one.
    EXPECT_GT(events.of(Kind::Reborn)[0].frame, events.of(Kind::BecameZombie)[0].frame);
    const auto ended = events.of(Kind::LinkEnded);
    ASSERT_EQ(ended.size(), 1u);
    // The link was given 5 seconds, but it ends early, once, and with the zombie's reason instead
    // of a completed or replaced one.
    EXPECT_EQ(ended[0].detail, "zombie");
}

TEST_F(CrowdEventsTest, ARealCourtshipIsToldWithItsOutcomeAndTheMating) {
    GajoCitizen& a = spawn({0, 0, 0});
    GajoCitizen& b = spawn({1, 0, 0});
    world.step();
    Recorder events;
    b.metabolism->connectedness = 0.0f;  // accepts
    // With connectedness 0 against a threshold of 10, b accepts; at 100 it refuses further down.
    // The acceptance depends on b's stores, not on those of a.
    b.metabolism->connectednessLevelForSuccessThreshold = 10.0f;
    a.behavior->actions->attemptMate(&b, false);  // pricing only: no courtship told
    EXPECT_TRUE(events.of(Kind::Courtship).empty());
    a.behavior->actions->attemptMate(&b, true);
    ASSERT_EQ(events.of(Kind::Courtship).size(), 1u);
    EXPECT_EQ(events.of(Kind::Courtship)[0].detail, "accepted");
    ASSERT_EQ(events.of(Kind::Mating).size(), 1u);
    EXPECT_EQ(events.of(Kind::Mating)[0].other, b.id);

    b.metabolism->connectedness = 100.0f;  // refuses
    a.behavior->actions->attemptMate(&b, true);
    ASSERT_EQ(events.of(Kind::Courtship).size(), 2u);
    EXPECT_EQ(events.of(Kind::Courtship)[1].detail, "refused");
    // The refused courtship is told as a courtship but adds no mating, so the count stays at the
    // one from the accepted try.
    EXPECT_EQ(events.of(Kind::Mating).size(), 1u);
}

TEST_F(CrowdEventsTest, AnAttackIsToldAndATradeWithWhatChangedHands) {
    GajoCitizen& a = spawn({0, 0, 0});
    GajoCitizen& b = spawn({1, 0, 0});
    world.step();
    // The trade of the worked example: 7 units change hands.
    a.metabolism->chemicals = {10.0f, -1.0f, 2.0f};
    a.metabolism->gajoFomeEnergyThereshold = 8.0f;
    b.metabolism->chemicals = {1.0f, 3.0f, 9.0f};
    b.metabolism->gajoFomeEnergyThereshold = 8.0f;
    Recorder events;
    a.behavior->actions->negoceia(&b, false);  // pricing only
    EXPECT_TRUE(events.of(Kind::Trade).empty());
    // The attack on this partner carries out a real trade, so one call tells two events: the trade
    // with its amount and the attack with how it went.
    a.behavior->actions->ataca(&b);
    ASSERT_EQ(events.of(Kind::Trade).size(), 1u);
    EXPECT_DOUBLE_EQ(events.of(Kind::Trade)[0].amount, 7.0);
    ASSERT_EQ(events.of(Kind::Attack).size(), 1u);
    EXPECT_EQ(events.of(Kind::Attack)[0].detail, "cooperative");
    EXPECT_EQ(events.of(Kind::Attack)[0].other, b.id);
}

TEST_F(CrowdEventsTest, NobodyListeningAfterTheSubscriptionGoes) {
    {
        Recorder events;
        EXPECT_TRUE(CrowdEvents::listened());
    }
    EXPECT_FALSE(CrowdEvents::listened());
    Recorder late;
    // Drops the listener although late still holds its subscription, so that subscription's
    // destructor later runs with its entry already gone.
    CrowdEvents::resetClassWide();
    // A spawn would normally tell a creation event, so an empty record shows that the listener was
    // really removed.
    spawn({0, 0, 0});
    EXPECT_TRUE(late.seen.empty()) << "a reset drops every listener";
}

}  // namespace
}  // namespace crowd
