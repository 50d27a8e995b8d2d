/*
 * Checks a merchant from its placing through a template to the serving of a customer. Settings,
 * animator number and original position are in place as soon as it is instantiated, whereas genes
 * and chemicals are filled on the first frame, so the tests look both before and after a world
 * step. Serving is timed, and is followed by running the world for set spans.
 */
#include "crowd/locomotion/mercadeiro.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/world.hpp"

using namespace platform;
using crowd::Mercadeiro;

namespace {

// Class-wide state is reset on both sides of each test, so nothing carries over from one to the
// next. Types are registered first because the template names its components by string.
class MercadeiroTest : public ::testing::Test {
  protected:
    MercadeiroTest() {
        crowd::resetClassWideState();
        crowd::registerComponentTypes();
    }
    ~MercadeiroTest() override { crowd::resetClassWideState(); }

    // A merchant as a scene places it: its controller, then its settings.
    Mercadeiro& place(const nlohmann::json& settings, const Vector3& at = {4, 0, 4}) {
        // Works on a copy, so the caller gives only the settings it cares about and the type is
        // added here.
        nlohmann::json merchant = settings;
        merchant["type"] = "Mercadeiro";
        auto tmpl = ObjectTemplate::fromJson(
            "templates/Merchant",
            {{"name", "Merchant"},
             {"components",
              {{{"type", "Animator"}, {"controller", "Folkvale/Animators/Mercadeiro"}},
               merchant}}});
        EXPECT_TRUE(tmpl);
        // Yaw 90 faces the merchant along +x, so a later turn toward a customer on another side
        // shows up.
        GameObject& o = world.instantiate(*tmpl, at, Quaternion::euler(0, 90, 0));
        Mercadeiro* m = o.getComponent<Mercadeiro>();
        EXPECT_TRUE(m);
        return *m;
    }

    World world;
};

}  // namespace

TEST_F(MercadeiroTest, PlacedMerchantTakesItsSettingsAndSetsItselfUp) {
    Mercadeiro& m = place({{"idleAction", 3}, {"typeOfResourceProduced", "f"}});
    EXPECT_EQ(m.idleAction, 3);
    EXPECT_EQ(m.typeOfResourceProduced, Mercadeiro::Resources::f);
    ASSERT_TRUE(m.animator);
    EXPECT_EQ(m.animator->getInteger("Num_Mercadeiro"), 3);
    EXPECT_EQ(m.originalPosition, (Vector3{4, 0, 4}));
    EXPECT_EQ(*m.dna(), std::vector<int>(42, 0)) << "genes written on the first frame";

    world.step();
    std::vector<int> expected(42, 0);
    // Resource "f" sets genes 10 and 12 and leaves the other 40 at zero.
    expected[10] = 1;
    expected[12] = 1;
    EXPECT_EQ(*m.dna(), expected);
    EXPECT_EQ(m.chemicals(), (std::array<float, 3>{100, 100, 100}));
    // One chemical is emptied by hand; if filling were repeated, it would be back at 100 after the
    // 150 seconds.
    m.chemicals()[2] = 0.0f;
    world.runFor(150.0);
    EXPECT_EQ(m.chemicals(), (std::array<float, 3>{100, 100, 0})) << "filled once";
}

TEST_F(MercadeiroTest, ResourceTypeHCarriesNoGeneLikeA) {
    Mercadeiro& h = place({{"typeOfResourceProduced", "h"}});
    // No settings at all, so this one keeps the default resource, a.
    Mercadeiro& a = place(nlohmann::json::object());
    world.step();
    EXPECT_EQ(*h.dna(), std::vector<int>(42, 0));
    EXPECT_EQ(*a.dna(), std::vector<int>(42, 0));
}

TEST_F(MercadeiroTest, UnknownResourceTypeIsReportedAndTheDefaultKept) {
    // The second setting shows that one bad value does not keep the others from being applied.
    Mercadeiro& m = place({{"typeOfResourceProduced", "z"}, {"idleAction", 2}});
    EXPECT_EQ(m.typeOfResourceProduced, Mercadeiro::Resources::a);
    EXPECT_EQ(m.idleAction, 2);
    bool reported = false;
    for (const auto& line : Debug::captured())
        reported = reported || line.text.find(
                                   "\"typeOfResourceProduced\" names no known value: "
                                   "\"z\"") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(MercadeiroTest, ServingACustomerEndsAfterOneSecondBackInPlace) {
    Mercadeiro& m = place({{"idleAction", 5}});
    world.step();
    GameObject& customerObject = world.createGameObject("Customer");
    customerObject.transform().setPosition({4, 0, 0});
    auto& customer = customerObject.addComponent<crowd::GajoCitizen>();
    // This citizen is not initialised as the factory does it, so its behaviour is made by hand;
    // the end of serving has to clear the flag on its handler.
    customer.behavior = std::make_unique<crowd::BehaviorAI>(customer);
    customer.behavior->Interacao()->isInteracting = true;
    const Quaternion before = m.transform().rotation();

    m.startInteraction(customer);
    // From (4, 0, 4) the customer at (4, 0, 0) lies along -z. While serving, the idle number gives
    // way to 0.
    EXPECT_NEAR(Vector3::angle(m.transform().forward(), {0, 0, -1}), 0.0f, 1e-3f);
    EXPECT_EQ(m.animator->getInteger("Num_Mercadeiro"), 0);
    // 0.9 s and then 1.1 s in total bracket the one second of serving.
    world.runFor(0.9);
    EXPECT_EQ(m._client, &customer);
    world.runFor(0.2);
    EXPECT_FALSE(m._client);
    EXPECT_EQ(m.animator->getInteger("Num_Mercadeiro"), 5);
    EXPECT_EQ(m.transform().rotation(), before);
    EXPECT_FALSE(customer.behavior->Interacao()->isInteracting);
}
