/*
 * Covers trigger handlers that destroy an object at once, in the middle of a delivery. World
 * passes the event to the components of the receiving object one after another, and has to stop as
 * soon as the receiver or the other object is gone, or the next handler would work with a freed
 * object. A shared counter shows how many handlers ran.
 */
#include <gtest/gtest.h>

#include "platform/class_wide.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

int triggerCalls = 0;

struct DestroyOnEnter : Component {
    void onTriggerEnter(GameObject&) override {
        ++triggerCalls;
        world().destroyImmediate(gameObject());
    }
    void onTriggerExit(GameObject&) override {
        ++triggerCalls;
        world().destroyImmediate(gameObject());
    }
};

struct CountCalls : Component {
    void onTriggerEnter(GameObject&) override { ++triggerCalls; }
    void onTriggerExit(GameObject&) override { ++triggerCalls; }
};

class WorldTriggerDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetClassWideState();
        triggerCalls = 0;
    }
};

TEST_F(WorldTriggerDeliveryTest, StopsWhenAHandlerDestroysItsOwnObjectAtOnce) {
    // Enter and exit are delivered through separate calls, so each gets its own round with a new
    // World.
    for (bool enter : {true, false}) {
        World world;
        GameObject& object = world.createGameObject("Pickup");
        object.addComponent<DestroyOnEnter>();
        // Has to be added after the destroyer. It is the handler that must not be reached, and a
        // call to it would bring the count to 2.
        object.addComponent<CountCalls>();
        GameObject& other = world.createGameObject("Player");
        Ref<GameObject> objectRef(object);

        if (enter)
            world.deliverTriggerEnter(object, other);
        else
            world.deliverTriggerExit(object, other);

        EXPECT_FALSE(objectRef);
        EXPECT_EQ(triggerCalls, 1)
            << "the component after the destroyer was called on a freed object";
        triggerCalls = 0;
    }
}

TEST_F(WorldTriggerDeliveryTest, StopsWhenAHandlerDestroysTheOtherObjectAtOnce) {
    World world;
    GameObject& object = world.createGameObject("Player");
    GameObject& other = world.createGameObject("Pickup");
    struct DestroyOther : Component {
        void onTriggerEnter(GameObject& o) override {
            ++triggerCalls;
            // Here the receiver survives, but the object passed as the argument does not, so
            // CountCalls must not be handed it.
            world().destroyImmediate(o);
        }
    };
    object.addComponent<DestroyOther>();
    object.addComponent<CountCalls>();

    world.deliverTriggerEnter(object, other);

    EXPECT_EQ(triggerCalls, 1);
}

}  // namespace
}  // namespace platform
