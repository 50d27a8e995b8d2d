// Layers that do not meet: no contact between their bodies, no trigger call between them,
// whether set by the scene file or by a call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace platform {
namespace {

// Keeps the name of each object whose trigger enter reaches its owner, so a test can check how
// many calls came; exits are not recorded.
struct TriggerCount : Component {
    void onTriggerEnter(GameObject& other) override { entered.push_back(other.name()); }
    std::vector<std::string> entered;
};

class LayerCollisionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The world is built after the reset, so it starts from cleared class-wide state. On a
        // repeated call the previous world lives on until the new one is assigned over it.
        resetClassWideState();
        world_ = std::make_unique<World>();
        world_->setFrameStep(world_->time().fixedDeltaTime);
    }
    // A scene of nothing but its layer collisions.
    void loadScene(const std::string& layerCollisions) {
        std::vector<std::string> errors;
        // The argument is spliced in as raw JSON, so it must be a complete value: {} gives
        // {"layerCollisions": {}, "objects": []}.
        auto scene = SceneDescription::parse(
            R"({"layerCollisions": )" + layerCollisions + R"(, "objects": []})", "Layers.json", errors);
        ASSERT_TRUE(scene && errors.empty()) << (errors.empty() ? "" : errors.front());
        world_->sceneManager().load(*scene);
    }
    PhysicsWorld& physics() { return world_->service<PhysicsWorld>(); }
    // A static floor on a layer, its top at 0.
    void floor(const std::string& layer, bool trigger = false) {
        GameObject& o = world_->createGameObject("Floor");
        o.transform().setPosition({0.0f, -0.5f, 0.0f});
        auto& box = o.addComponent<BoxCollider>();
        // One unit high around y -0.5, the box spans y from -1 to 0, which is why a ball's centre
        // below -1 counts as fallen through.
        box.setSize({20.0f, 1.0f, 20.0f});
        box.setIsTrigger(trigger);
        o.setLayer(layer);
        // Points into the current world, so once SetUp has made a new one, floor() must run again
        // before the log is read.
        floorLog = &o.addComponent<TriggerCount>();
    }
    // A dynamic ball on a layer, dropped from 2 m.
    Rigidbody& ball(const std::string& layer) {
        GameObject& o = world_->createGameObject("Ball");
        o.transform().setPosition({0.0f, 2.0f, 0.0f});
        // With radius 0.5 a ball resting on the floor's top at 0 has its centre at y 0.5, the
        // height the tests expect.
        o.addComponent<SphereCollider>().setRadius(0.5f);
        o.setLayer(layer);
        return o.addComponent<Rigidbody>();
    }

    std::unique_ptr<World> world_;
    TriggerCount* floorLog = nullptr;
};

TEST_F(LayerCollisionsTest, LayersThatDoNotMeetPassThroughAndTriggerNothing) {
    const struct {
        const char* name;
        const char* layerCollisions;
        const char* ballLayer;
        const char* floorLayer;
        bool meet;
    } cases[] = {
        {"no rule", "{}", "Gajos", "Default", true},
        {"the ball's layer meets only its own", R"({"Gajos": ["Gajos"]})", "Gajos", "Default", false},
        {"the ball's layer meets the floor's", R"({"Gajos": ["Gajos", "Ground"]})", "Gajos", "Ground", true},
        {"the floor's layer refuses the ball's", R"({"Ground": []})", "Gajos", "Ground", false},
        {"a rule of two other layers", R"({"Ground": ["Ground"]})", "Gajos", "Default", true},
    };
    for (const auto& c : cases) {
        for (bool trigger : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (trigger ? ", trigger floor" : ", solid floor"));
            // Each combination gets a world of its own, so that no floor, ball or log of the
            // previous one takes part.
            SetUp();
            loadScene(c.layerCollisions);
            floor(c.floorLayer, trigger);
            Rigidbody& body = ball(c.ballLayer);
            // Asked before a step has run, this checks the stored rule alone; the fall below
            // checks what the simulation does with it.
            EXPECT_EQ(physics().getIgnoreLayerCollision(Layers::nameToLayer(c.ballLayer),
                                                        Layers::nameToLayer(c.floorLayer)),
                      !c.meet);
            // At 9.8 m/s² the 1.5 m down to contact take about 0.55 s, which leaves time to
            // settle; a ball that nothing stops falls about 11 m.
            world_->runFor(1.5);
            const float y = body.transform().position().y;
            // A trigger floor holds nothing up, so the ball falls through it even when the layers
            // meet; there the log below is what tells the two cases apart.
            if (trigger || !c.meet)
                EXPECT_LT(y, -1.0f) << "fell through";
            else
                EXPECT_NEAR(y, 0.5f, 0.05f) << "rests on the floor";
            EXPECT_EQ(floorLog->entered.size(), trigger && c.meet ? 1u : 0u);
        }
    }
}

TEST_F(LayerCollisionsTest, ACallChangesPairsAlreadyInContactAndANewSceneStartsOver) {
    loadScene(R"({})");
    floor("Ground");
    Rigidbody& body = ball("Gajos");
    world_->runFor(1.5);
    ASSERT_NEAR(body.transform().position().y, 0.5f, 0.05f);

    // The ball already rests on the floor, so the call has to end a standing contact, not merely
    // prevent a new one.
    physics().ignoreLayerCollision(Layers::nameToLayer("Gajos"), Layers::nameToLayer("Ground"));
    EXPECT_TRUE(physics().getIgnoreLayerCollision(Layers::nameToLayer("Ground"), Layers::nameToLayer("Gajos")))
        << "both ways";
    world_->runFor(1.0);
    EXPECT_LT(body.transform().position().y, -1.0f) << "the resting pair was let go";

    // Gajos lists itself alone, so it still meets itself but no longer meets Default, a layer the
    // rule does not name.
    loadScene(R"({"Gajos": ["Gajos"]})");
    EXPECT_FALSE(physics().getIgnoreLayerCollision(Layers::nameToLayer("Gajos"), Layers::nameToLayer("Gajos")));
    EXPECT_TRUE(physics().getIgnoreLayerCollision(Layers::nameToLayer("Gajos"), Layers::nameToLayer("Default")));
    // An empty map brings back the pair that the last scene kept apart: a load replaces the rules,
    // it does not add to them.
    loadScene(R"({})");
    EXPECT_FALSE(physics().getIgnoreLayerCollision(Layers::nameToLayer("Gajos"), Layers::nameToLayer("Default")));
}

TEST_F(LayerCollisionsTest, BadLayerCollisionsAreReportedWithTheFile) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"layerCollisions": ["Gajos"], "objects": []})", "\"layerCollisions\" must map a layer"},
        {R"({"layerCollisions": {"Gajos": "Gajos"}, "objects": []})", "\"Gajos\" must give a list of layer names"},
        {R"({"layerCollisions": {"Gajos": [1]}, "objects": []})", "\"Gajos\" must give a list of layer names"},
        {R"({"population": 3, "objects": []})", "\"population\" must name a population file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        auto scene = SceneDescription::parse(c.text, "Bad.json", errors);
        // These texts still yield a scene, so the mistake shows in errors and not in an empty
        // result; one mistake must give exactly one message.
        ASSERT_TRUE(scene.has_value());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace platform
