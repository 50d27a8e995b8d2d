// The sensing prepass works out the due ticks' scans on the threads; a tick takes its
// prepared scan only while nothing it read has changed, and otherwise scans for itself.
// Either way the tick must find what it would have found without the prepass.
#include "crowd/behaviour/sensing_prepass.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "behaviour_scene.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/dispatcher.hpp"
#include "platform/core/world.hpp"
#include "platform/threads/threads.hpp"

namespace crowd {
namespace {

using platform::Vector3;

constexpr std::array<int, 6> kEverything = {1, 1, 1, 1, 1, 1};  // prey and mate to everyone

struct Sensed {
    const GajoCitizen* prey;
    const GajoCitizen* mate;
    float preyDistance;
    float mateDistance;
    int interacting;
    int neighbours;
    bool operator==(const Sensed&) const = default;
};

class SensingPrepassTest : public test_support::BehaviourScene {
  protected:
    SensingPrepassTest() { platform::Threads::setCount(3); }
    ~SensingPrepassTest() override { platform::Threads::setCount(0); }

    // The ticks of these citizens are due: the prepass works out their scans.
    SensingPrepass& prepare(std::initializer_list<GajoCitizen*> due) {
        for (GajoCitizen* c : due) engine(*c).dispatcher->awaitingTurn = true;
        SensingPrepass& prepass = world.service<SensingPrepass>();
        prepass.beforeRoutines(0.0f);
        for (GajoCitizen* c : due) engine(*c).dispatcher->awaitingTurn = false;
        return prepass;
    }

    static Sensed scan(GajoCitizen& c) {
        BehaviorAI& e = engine(c);
        e.scanNeighbourhood();
        return {e.closestPrey.get(), e.closestMate.get(), e.distanceToClosestPrey,
                e.distanceToClosestMate, c.bInteractingNeighbours, c.bNumNeighbours};
    }
};

// Each case has a town of its own, a kilometre from the others': the owner, two partners
// near it, one far off; the change is made after the scans were prepared.
struct Scene {
    GajoCitizen* owner;
    GajoCitizen* near;
    GajoCitizen* second;
    GajoCitizen* far;
    Vector3 origin;
};

TEST_F(SensingPrepassTest, ATickTakesItsPreparedScanOnlyWhileNothingItReadChanged) {
    using Change = std::function<void(Scene&)>;
    const struct {
        const char* what;
        Change change;
        bool taken;
    } cases[] = {
        {"nothing changes", [](Scene&) {}, true},
        {"the far one walks on, far off",
         [](Scene& s) { s.far->transform().setPosition(s.origin + Vector3{70, 0, 5}); },
         true},
        {"the far one links, far off",
         [this](Scene& s) { handler(*s.far).isInteracting = true; }, true},
        {"the far one walks up close",
         [](Scene& s) { s.far->transform().setPosition(s.origin + Vector3{1, 0, 0}); },
         false},
        {"a citizen beyond the nearest partner links (the counts do not ask)",
         [this](Scene& s) { handler(*s.second).isInteracting = true; }, true},
        {"the nearest partner links",
         [this](Scene& s) { handler(*s.near).isInteracting = true; }, false},
        {"the nearest partner turns zombie", [](Scene& s) { s.near->turnToZombie(); },
         false},
        {"a citizen is made beside the owner",
         [this](Scene& s) { citizen(s.origin + Vector3{0, 0, 1}, kEverything); }, false},
        {"a citizen is made far off",
         [this](Scene& s) { citizen(s.origin + Vector3{0, 0, 90}, kEverything); }, true},
        {"the nearest partner leaves the persons' layer",
         [](Scene& s) { s.near->gameObject().setLayer(0); }, false},
        {"the owner itself moves",
         [](Scene& s) { s.owner->transform().setPosition(s.origin + Vector3{0, 0, 0.5f}); },
         false},
        {"an object is destroyed at once, far off",
         [this](Scene& s) {
             auto& object = world.createGameObject("Crate");
             object.transform().setPosition(s.origin + Vector3{200, 0, 0});
             world.destroyImmediate(object);
         },
         false},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.origin = {x, 0, 0};
        x += 1000.0f;
        s.owner = &citizen(s.origin, kEverything);
        s.near = &citizen(s.origin + Vector3{3, 0, 0}, kEverything);
        s.second = &citizen(s.origin + Vector3{0, 0, -4}, kEverything);
        s.far = &citizen(s.origin + Vector3{60, 0, 0}, kEverything);
        SensingPrepass& prepass = prepare({s.owner, s.near});
        EXPECT_EQ(prepass.prepared(), 2u);
        c.change(s);
        const Sensed got = scan(*s.owner);
        EXPECT_EQ(prepass.taken(), c.taken ? 1u : 0u);
        prepass.afterUpdate(0.0f);
        EXPECT_EQ(got, scan(*s.owner)) << "differs from the tick's own scan";
    }
}

// A crowded partner is traded for the last compatible citizen in the scene's order: that
// scan read the order's tail, so a change there, however far, is a change it read.
TEST_F(SensingPrepassTest, ACrowdedPartnersScanHoldsWhileTheSceneOrdersTailStands) {
    GajoCitizen& owner = citizen({0, 0, 0}, kEverything);
    GajoCitizen& partner = citizen({3, 0, 0}, kEverything);
    for (int i = 0; i < 6; ++i) person({3.0f + 0.3f * static_cast<float>(i), 0, 0.5f});
    GajoCitizen& before = citizen({-40, 0, 0}, kEverything);
    GajoCitizen& last = citizen({-60, 0, 0}, kEverything);
    (void)partner;

    SensingPrepass& prepass = prepare({&owner});
    before.transform().setPosition({-41, 0, 0});  // before the tail: not read
    const Sensed first = scan(owner);
    EXPECT_EQ(prepass.taken(), 1u);
    EXPECT_EQ(first.mate, &last);

    prepass.afterUpdate(0.0f);
    prepare({&owner});
    last.transform().setPosition({-61, 0, 0});
    const Sensed second = scan(owner);
    EXPECT_EQ(prepass.taken(), 0u);
    prepass.afterUpdate(0.0f);
    EXPECT_EQ(second, scan(owner));
}

// On one thread the ticks scan for themselves: nothing is prepared.
TEST_F(SensingPrepassTest, OnOneThreadNothingIsPrepared) {
    platform::Threads::setCount(1);
    GajoCitizen& owner = citizen({0, 0, 0}, kEverything);
    citizen({3, 0, 0}, kEverything);
    EXPECT_EQ(prepare({&owner}).prepared(), 0u);
}

}  // namespace
}  // namespace crowd
