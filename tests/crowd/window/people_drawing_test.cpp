// People drawn as people: a crowd on a pavement covers a measurable share of it in its own
// clothes' colours, near (posed people) and far (their markers), each kind of person in one
// draw call; and close up, people stand face to face shaking hands, one walks by in
// mid-stride and a zombie shambles with its arms out, each part where its pose put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "crowd/class_wide.hpp"
#include "crowd/locomotion/body_pose.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/models/person_body.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_pose.hpp"
#include "platform/render/primitive.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/scene_renderer.hpp"
#include "support/window_scene.hpp"
#include "support/world_test.hpp"

namespace crowd {
namespace {

using platform::Color;
using platform::GameObject;
using platform::PersonBody;
using platform::Vector3;

constexpr int kWidth = 480;
constexpr int kHeight = 300;
constexpr Color kPavement{0.55f, 0.55f, 0.58f, 1.0f};

// Whether a lit pixel shows a colour: the same hue and mix, at any brightness.
bool shows(const Color& pixel, const Color& colour) {
    const float p = std::sqrt(pixel.r * pixel.r + pixel.g * pixel.g + pixel.b * pixel.b);
    const float c = std::sqrt(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
    if (p < 0.08f || c < 0.08f) return false;
    return (pixel.r * colour.r + pixel.g * colour.g + pixel.b * colour.b) / (p * c) > 0.997f;
}

bool saturated(const Color& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.15f;
}

class PeopleDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        resetClassWideState();
        registerComponentTypes();
        platform::Random::initState(27);
    }
    void TearDown() override {
        frontEnd.reset();
        resetClassWideState();
    }

    GameObject& person(const std::string& model, const Vector3& at, float heading) {
        GameObject& o = world.createGameObject("Someone");
        platform::Mesh mesh;
        mesh.name = model;
        o.addComponent<platform::MeshFilter>().setMesh(mesh);
        o.addComponent<platform::MeshRenderer>();
        auto& dna = o.addComponent<DNA>();
        dna.dna = std::make_shared<std::vector<int>>();
        for (int i = 0; i < DNA::DNA_LENGHT; ++i) dna.dna->push_back(platform::Random::range(0, 2));
        o.addComponent<BodyPose>();
        o.transform().setPosition(at);
        o.transform().setRotation(platform::Quaternion::euler(0, heading, 0));
        return o;
    }

    void pavement(float size) {
        auto& ground = platform::createPrimitive(world, platform::PrimitiveType::Plane);
        ground.transform().setLocalScale({size / 10.0f, 1, size / 10.0f});
        ground.getComponent<platform::MeshRenderer>()->setSharedMaterial(
            std::make_shared<platform::Material>("Pavement", kPavement));
    }

    platform::Screenshot shoot() {
        if (!frontEnd) {
            frontEnd = std::make_unique<platform::FrontEnd>(
                world, window_test::hiddenOneFrameWindow(kWidth, kHeight));
        }
        EXPECT_TRUE(frontEnd->isOpen());
        EXPECT_TRUE(frontEnd->frame());
        return frontEnd->capture();
    }

    // The pixel a point of the scene lands on.
    Color at(const platform::Screenshot& shot, const platform::Camera& camera, const Vector3& point) {
        const auto screen =
            platform::CameraProjection::worldToScreen(camera, point, {kWidth, kHeight});
        EXPECT_TRUE(screen.has_value());
        if (!screen) return Color::black();
        return shot.pixel(static_cast<int>(screen->x), kHeight - 1 - static_cast<int>(screen->y));
    }

    static std::vector<Color> palette(const GameObject& o) {
        return o.getComponent<platform::MeshRenderer>()->sharedMaterial()->palette();
    }

    // Where a point of a part as built is in the scene, as the object's pose puts it.
    static Vector3 posed(const GameObject& o, std::string_view part, const Vector3& point) {
        const auto* p = o.getComponent<platform::ModelPose>()->find(part);
        const float s = o.getComponent<BodyPose>()->scale();
        const Vector3 local = p ? p->rotation * (point * s - p->pivot) + p->pivot + p->offset : point * s;
        return o.transform().position() + o.transform().rotation() * local;
    }

    static void save(const platform::Screenshot& shot, const std::string& name) {
        if (const char* folder = std::getenv("FOLKVALE_PICTURES"))
            shot.savePng(std::string(folder) + "/" + name);
    }

    platform::World world;
    std::unique_ptr<platform::FrontEnd> frontEnd;
};

// 400 people on a 40 m square of pavement, from near enough to be posed and from far enough
// to be markers: they cover a share of it in their clothes' colours, in one draw call a kind.
TEST_F(PeopleDrawingTest, ACrowdCoversThePavementInItsColoursNearAndFar) {
    pavement(40.0f);
    std::vector<GameObject*> people;
    const char* kinds[] = {"Person", "Woman", "Child"};
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column) {
            const Vector3 spot{-19.0f + 2.0f * static_cast<float>(column) + platform::Random::range(-0.5f, 0.5f),
                               0.0f,
                               -19.0f + 2.0f * static_cast<float>(row) + platform::Random::range(-0.5f, 0.5f)};
            people.push_back(&person(kinds[(row * 20 + column) % 3], spot, platform::Random::range(0.0f, 360.0f)));
        }
    std::vector<Color> colours;
    world.step();
    for (const GameObject* p : people)
        for (const Color& c : palette(*p))
            if (saturated(c)) colours.push_back(c);
    ASSERT_FALSE(colours.empty());

    struct View {
        const char* name;
        Vector3 eye;
        float leastShare;
    };
    platform::Camera& camera = window_test::addMainCamera(world, Vector3::one(), Vector3::zero());
    for (const View& view : {View{"near", {0, 26, -26}, 0.08f}, View{"far", {0, 95, -95}, 0.02f}}) {
        camera.transform().setPosition(view.eye);
        camera.transform().lookAt(Vector3::zero());
        camera.setFieldOfView(view.name == std::string("near") ? 60.0f : 17.0f);
        const platform::Screenshot shot = shoot();
        save(shot, std::string("people-") + view.name + ".png");
        int pavementPixels = 0;
        int peoplePixels = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color p = shot.pixel(x, y);
                if (shows(p, kPavement)) {
                    ++pavementPixels;
                    continue;
                }
                for (const Color& c : colours)
                    if (shows(p, c)) {
                        ++peoplePixels;
                        break;
                    }
            }
        const float share = static_cast<float>(peoplePixels) / static_cast<float>(pavementPixels + peoplePixels);
        EXPECT_GT(pavementPixels, kWidth * kHeight / 4) << view.name << ": the pavement fills the view";
        EXPECT_GT(share, view.leastShare) << view.name;
        const auto& counts = frontEnd->sceneRenderer()->lastFrame();
        EXPECT_GE(counts.copies, 380) << view.name << ": nearly everyone is in view";
        // The pavement, three kinds of people and their markers: a call each at most.
        EXPECT_LE(counts.drawCalls, 7) << view.name;
        const bool far = view.name == std::string("far");
        if (far) {
            EXPECT_EQ(counts.distant, 400) << "all markers";
        } else {
            EXPECT_LT(counts.distant, 400) << "people near the camera posed";
        }
    }
}

// Two people face to face shaking hands (their controllers in the meeting state), a third
// walks behind them and a zombie shambles after it: hands, knees and tints are drawn where
// the poses put them.
TEST_F(PeopleDrawingTest, PosedPeopleNearTheCameraShowWhatTheyDo) {
    pavement(20.0f);
    platform::Camera& camera = window_test::addMainCamera(world, {0.6f, 1.6f, -4.2f}, {0, 1.0f, 0.9f});
    camera.setBackgroundColor({0.55f, 0.7f, 0.85f, 1});
    GameObject& a = person("Person", {-0.55f, 0, 0}, 90.0f);
    GameObject& b = person("Woman", {0.55f, 0, 0}, -90.0f);
    for (GameObject* o : {&a, &b}) {
        auto& animator = o->addComponent<platform::Animator>();
        animator.setRuntimeAnimatorController(platform::Resources::load<platform::AnimatorController>(
            "Folkvale/Animators/LocomotionController"));
        animator.setApplyRootMotion(false);
        animator.play("MeetStranger", 0, 0.0f);
    }
    GameObject& walker = person("Person", {-5.0f, 0, 2.2f}, 90.0f);
    GameObject& zombie = person("Person", {1.2f, 0, 3.8f}, 90.0f);
    zombie.addComponent<GajoCitizen>().iEstado = GajoCitizen::GajoState::ZOMBIE;
    const float frame = world.frameStep();
    // Walk until the walker is in mid-stride, its left foot out front.
    for (int i = 0; i < 300; ++i) {
        walker.transform().setPosition(walker.transform().position() + Vector3{1.3f * frame, 0, 0});
        zombie.transform().setPosition(zombie.transform().position() + Vector3{0.5f * frame, 0, 0});
        world.step();
        const float phase = walker.getComponent<BodyPose>()->posture().phase;
        if (i > 60 && phase < 0.06f && walker.transform().position().x > -3.2f) break;
    }
    const platform::Screenshot shot = shoot();
    save(shot, "people-posed.png");

    EXPECT_EQ(a.getComponent<BodyPose>()->posture().gesture, BodyPosture::Gesture::Handshake);
    const Vector3 hand{PersonBody::ShoulderWidth, 0.84f, 0.0f};
    for (GameObject* o : {&a, &b}) {
        const Vector3 reached = posed(*o, PersonBody::ArmRight, hand);
        EXPECT_GT(Vector3::dot(reached - o->transform().position(), o->transform().forward()), 0.3f)
            << "the hand is held out to the other";
        EXPECT_TRUE(shows(at(shot, camera, reached), palette(*o)[2])) << "a hand, in its skin";
    }
    EXPECT_GT(Vector3::dot(a.transform().forward(), b.transform().position() - a.transform().position()), 0.9f);
    EXPECT_GT(Vector3::dot(b.transform().forward(), a.transform().position() - b.transform().position()), 0.9f);

    // The walker's knees are apart, each drawn in its trousers where the pose put it.
    const Vector3 leftKnee = posed(walker, PersonBody::ThighLeft, PersonBody::knee(true) + Vector3{0, 0.08f, 0});
    const Vector3 rightKnee = posed(walker, PersonBody::ThighRight, PersonBody::knee(false) + Vector3{0, 0.08f, 0});
    EXPECT_GT(leftKnee.x - rightKnee.x, 0.2f) << "the left knee ahead";
    EXPECT_TRUE(shows(at(shot, camera, leftKnee), palette(walker)[1])) << "the knee out front";

    // The zombie's hands are out front, in its grey-green skin.
    const Vector3 zombieHand = posed(zombie, PersonBody::ArmLeft, {-PersonBody::ShoulderWidth, 0.84f, 0});
    EXPECT_GT(zombieHand.x - zombie.transform().position().x, 0.4f);
    EXPECT_TRUE(shows(at(shot, camera, zombieHand), palette(zombie)[2]));
    EXPECT_TRUE(shows(palette(zombie)[2], Outfit::ofGenome({}).zombie().skin));
}

}  // namespace
}  // namespace crowd
