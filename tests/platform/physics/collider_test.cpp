/*
 * Tests how collider and rigidbody settings are read and what shape they give in the physics
 * world. Objects come either from JSON through a template, after which settings and logged errors
 * are read back, or from components added in code, whose shape is measured from outside by the
 * distance at which a ray hits it. Rays are cast straight after the setters with no step in
 * between, except after a later change of scale. Each test gets a World of its own from the
 * fixture, and the physics is a service of that World.
 */
#include "platform/physics/collider.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/class_wide.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace platform {
namespace {

class ColliderTest : public ::testing::Test {
protected:
    // Component types have to be registered before a test loads anything, since the descriptions
    // name them by string.
    void SetUp() override {
        resetClassWideState();
        registerComponentTypes();
        world_ = std::make_unique<World>();
    }
    World& world() { return *world_; }
    PhysicsWorld& physics() { return world_->service<PhysicsWorld>(); }

    // The path given here becomes the start of the logged messages, which the test of bad settings
    // matches. The new object belongs to the world, so the reference outlives the template, which
    // is gone on return.
    GameObject& fromFile(const nlohmann::json& description) {
        auto source = ObjectTemplate::fromJson("Templates/Test", description);
        return world().instantiate(*source);
    }
    // Distance from a point along a ray to the first collider.
    float distanceAlong(const Vector3& origin, const Vector3& direction) {
        // A miss gives -1, which no hit can give, so callers test for a miss with a value below
        // zero.
        RaycastHit hit;
        return physics().raycast(origin, direction, hit) ? hit.distance : -1.0f;
    }
    // Matches any part of any error captured since the last clear, so a test that loads several
    // things must clear the capture between them.
    static bool loggedError(const std::string& part) {
        for (const auto& line : Debug::capturedTexts(LogLevel::Error))
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<World> world_;
};

TEST_F(ColliderTest, PhysicsTypesAreRegisteredByName) {
    for (const char* name : {"Rigidbody", "CapsuleCollider", "BoxCollider", "SphereCollider"})
        EXPECT_TRUE(ComponentRegistry::has(name)) << name;
}

// The values differ from the defaults that the next test checks, so a setting that was silently
// ignored would show up here.
TEST_F(ColliderTest, SettingsComeFromTheSceneFile) {
    // nlohmann::json makes a brace list an object only if every element is a pair that starts with
    // a string, and an array otherwise. The extra braces round each component are what make it an
    // object within the array.
    GameObject& o = fromFile({
        {"name", "Person"},
        {"layer", "Gajos"},
        {"components",
         {{{"type", "Rigidbody"},
           {"mass", 2.5},
           {"drag", 0.5},
           {"angularDrag", 0.1},
           {"useGravity", false},
           {"isKinematic", true},
           {"queriesOnly", true},
           {"collisionDetectionMode", "ContinuousDynamic"},
           {"constraints", {"FreezeRotationY", "FreezePositionY"}}},
          {{"type", "CapsuleCollider"},
           {"center", {0.0, 0.65, 0.0}},
           {"radius", 0.2},
           {"height", 1.4},
           {"direction", "Z"},
           {"isTrigger", true}},
          {{"type", "BoxCollider"}, {"size", {1.0, 2.0, 3.0}}, {"center", {0, 1, 0}}},
          {{"type", "SphereCollider"}, {"radius", 0.75}}}},
    });
    EXPECT_TRUE(Debug::capturedTexts(LogLevel::Error).empty());
    auto* body = o.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 2.5f);
    EXPECT_EQ(body->drag(), 0.5f);
    // JSON holds 0.1 as a double; narrowed to float it rounds to the same value as 0.1f, so exact
    // comparison works.
    EXPECT_EQ(body->angularDrag(), 0.1f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(body->queriesOnly());
    EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezePositionY);
    auto* capsule = o.getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->center(), Vector3(0.0f, 0.65f, 0.0f));
    EXPECT_EQ(capsule->radius(), 0.2f);
    EXPECT_EQ(capsule->height(), 1.4f);
    EXPECT_EQ(capsule->direction(), CapsuleCollider::AxisZ);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(o.getComponent<BoxCollider>()->size(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(o.getComponent<SphereCollider>()->radius(), 0.75f);
    // The trigger counts like the other two, and so do colliders on a body kept for queries only.
    EXPECT_EQ(physics().colliderCount(), 3u);
    EXPECT_EQ(capsule->attachedRigidbody(), body);
}

// Each case spoils one field of one component. Loading still has to produce the object, with the
// error logged and the field left at its default.
TEST_F(ColliderTest, BadSettingsAreReportedAndKeepTheirDefaults) {
    struct Case {
        nlohmann::json component;
        std::string field;
    };
    // The limits differ: mass has to be above zero, so 0 is already bad, while drag and radius
    // accept 0 and need a negative value to fail. Direction 3 is the first number past the valid
    // ones.
    const Case cases[] = {
        {{{"type", "SphereCollider"}, {"radius", -1.0}},
         "\"radius\" must be a number not below zero: -1.0"},
        {{{"type", "CapsuleCollider"}, {"height", "tall"}},
         "\"height\" has a value of the wrong type"},
        {{{"type", "CapsuleCollider"}, {"direction", 3}}, "\"direction\" must be 0, 1, 2"},
        {{{"type", "BoxCollider"}, {"size", {1.0, -2.0, 1.0}}},
         "\"size\" must be three finite numbers"},
        {{{"type", "Rigidbody"}, {"mass", 0}}, "\"mass\" must be a number above zero: 0"},
        {{{"type", "Rigidbody"}, {"drag", -0.5}}, "\"drag\" must be a number not below zero"},
        {{{"type", "Rigidbody"}, {"collisionDetectionMode", "Sometimes"}},
         "\"collisionDetectionMode\" names no mode"},
        {{{"type", "Rigidbody"}, {"constraints", {"FreezeEverything"}}},
         "\"constraints\" must be constraint names"},
        {{{"type", "Rigidbody"}, {"constraints", 1}}, "\"constraints\" must be constraint names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Two cases expect the same text about constraints, so without clearing, the second would
        // pass on the message left by the first.
        Debug::clearCapture();
        GameObject& o = fromFile({{"name", "Thing"}, {"components", {c.component}}});
        EXPECT_TRUE(loggedError("Templates/Test: Thing: " + c.field));
        // Only the block for the case's own component runs. It checks the other listed fields too,
        // so one bad field must not disturb its neighbours.
        if (auto* s = o.getComponent<SphereCollider>()) {
            EXPECT_EQ(s->radius(), 0.5f);
        }
        if (auto* k = o.getComponent<CapsuleCollider>()) {
            EXPECT_EQ(k->height(), 2.0f);
            EXPECT_EQ(k->direction(), CapsuleCollider::AxisY);
        }
        if (auto* b = o.getComponent<BoxCollider>()) {
            EXPECT_EQ(b->size(), Vector3::one());
        }
        if (auto* r = o.getComponent<Rigidbody>()) {
            EXPECT_EQ(r->mass(), 1.0f);
            EXPECT_EQ(r->drag(), 0.0f);
            EXPECT_EQ(r->collisionDetectionMode(), CollisionDetectionMode::Discrete);
            EXPECT_EQ(r->constraints(), RigidbodyConstraints::None);
        }
        world().destroyImmediate(o);
    }
}

TEST_F(ColliderTest, ShapesGrowWithTheObjectsScale) {
    GameObject& o = world().createGameObject("Big");
    o.transform().setLocalScale({2.0f, 3.0f, -2.0f});  // a mirrored object keeps its size
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(2.0f);
    // The radius 0.5 is scaled by 2 to 1, so a ray from 5 m away travels 4.
    EXPECT_NEAR(distanceAlong({-5.0f, 0.0f, 0.0f}, Vector3::right()), 4.0f, 1e-4f);  // radius 1
    // The height 2 is scaled by 3 to 6, so the top lies at y = 3 and the ray from y = 5 travels 2.
    EXPECT_NEAR(distanceAlong({0.0f, 5.0f, 0.0f}, Vector3::down()), 2.0f, 1e-4f);    // height 6

    // A scale changed later takes effect at the next physics step.
    o.transform().setLocalScale(Vector3::one());
    // Runs for the length of one fixed step, so that the physics picks up the new scale. The
    // radius is then 0.5 again and the ray travels 4.5.
    world().runFor(world().time().fixedDeltaTime);
    EXPECT_NEAR(distanceAlong({-5.0f, 0.0f, 0.0f}, Vector3::right()), 4.5f, 1e-4f);
}

TEST_F(ColliderTest, CapsuleDirectionAndShortHeight) {
    GameObject& o = world().createGameObject("Log");
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(4.0f);
    capsule.setDirection(CapsuleCollider::AxisX);
    // Lying along x, the capsule ends at x = -2, half its height of 4, so the ray travels 3. From
    // above only the radius counts, which gives 4.5.
    EXPECT_NEAR(distanceAlong({-5.0f, 0.0f, 0.0f}, Vector3::right()), 3.0f, 1e-4f);
    EXPECT_NEAR(distanceAlong({0.0f, 5.0f, 0.0f}, Vector3::down()), 4.5f, 1e-4f);
    // A height below twice the radius leaves a sphere.
    capsule.setHeight(0.2f);
    // The height of 0.2 is less than the 1.0 that the two round ends need, so the radius still
    // sets the extent. Taking half the height instead would give 4.9.
    EXPECT_NEAR(distanceAlong({-5.0f, 0.0f, 0.0f}, Vector3::right()), 4.5f, 1e-4f);
    // An invalid direction is logged and the one set before stays, here x and not the default y.
    capsule.setDirection(7);
    EXPECT_TRUE(loggedError("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not 7"));
    EXPECT_EQ(capsule.direction(), CapsuleCollider::AxisX);
}

TEST_F(ColliderTest, RotatedBoxAndCentreFollowTheTransform) {
    GameObject& o = world().createGameObject("Wall");
    o.transform().setPosition({0.0f, 0.0f, 5.0f});
    o.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    auto& wall = o.addComponent<BoxCollider>();
    wall.setSize({4.0f, 1.0f, 1.0f});    // turned to lie along z
    wall.setCenter({1.0f, 0.0f, 0.0f});  // local x is world -z after the turn
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
    // The turned centre moves the box from z = 5 to z = 4, and half its length of 4 now lies along
    // z, so the near face is at z = 2. Were the centre not turned with the object, the hit would
    // be at 3.
    EXPECT_NEAR(hit.point.z, 5.0f - 1.0f - 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

TEST_F(ColliderTest, DisabledColliderIsOutOfTheWorldUntilEnabledAgain) {
    GameObject& o = world().createGameObject("Door");
    o.transform().setPosition({0.0f, 0.0f, 3.0f});
    auto& door = o.addComponent<BoxCollider>();
    door.setEnabled(false);
    EXPECT_LT(distanceAlong(Vector3::zero(), Vector3::forward()), 0.0f);
    // Disabling takes the collider out of the world's count and does not merely hide it from rays.
    EXPECT_EQ(physics().colliderCount(), 0u);
    door.setEnabled(true);
    // A new box is 1 m wide, so its near face is half a metre before the centre at z = 3.
    EXPECT_NEAR(distanceAlong(Vector3::zero(), Vector3::forward()), 2.5f, 1e-4f);
}

}  // namespace
}  // namespace platform
