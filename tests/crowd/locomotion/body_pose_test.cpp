/*
 * Drives a BodyPose through a real World and checks the posture, part poses and clothes that come
 * out. Each test puts a person together, changes what the pose reads (the transform, the
 * animator's state, the genes, the citizen's state), steps the world and then looks at the result.
 * Nothing is recomputed between steps, so a change has to be followed by a step before it can be
 * checked. The last test instead instantiates the citizens' templates and checks the model and
 * outfit they carry.
 */
#include "crowd/locomotion/body_pose.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "crowd/class_wide.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/models/person_body.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_pose.hpp"

namespace crowd {
namespace {

using Gesture = BodyPosture::Gesture;
using platform::PersonBody;
using platform::Vector3;

// Each test gets a world of its own, while the class-wide state outlives it and is cleared in
// SetUp().
class BodyPoseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetClassWideState();
        registerComponentTypes();
    }

    // The mesh has no geometry, just a name, and the name is what tells a child from a grown
    // person: "Child" yields PersonBody::ChildScale. The animator, genes or citizen are left for
    // the test to add.
    platform::GameObject& person(const std::string& model = "Person") {
        platform::GameObject& o = world.createGameObject("Someone");
        platform::Mesh mesh;
        mesh.name = model;
        o.addComponent<platform::MeshFilter>().setMesh(mesh);
        o.addComponent<platform::MeshRenderer>();
        o.addComponent<BodyPose>();
        return o;
    }

    // Where a point of a part as built is, in the scene, as the object's pose puts it.
    static Vector3 posed(const platform::GameObject& o, std::string_view part, const Vector3& point) {
        // ModelPose is not among the components person() adds, and it is dereferenced unchecked,
        // so the world must have been stepped before this is called.
        const platform::ModelPose::PartPose* p = o.getComponent<platform::ModelPose>()->find(part);
        // The part turns about its pivot and is then shifted by its offset; a part without a pose
        // of its own stays as built.
        const Vector3 local = p ? p->rotation * (point - p->pivot) + p->pivot + p->offset : point;
        return o.transform().position() + o.transform().rotation() * local;
    }

    platform::World world;
};

// The body walks at 1.3 m/s, moved frame by frame as root motion moves a citizen: its
// planted foot, drawn where the pose puts it, stays on its spot of the street.
TEST_F(BodyPoseTest, FeetDoNotSlideAtTheWalkingSpeed) {
    for (const char* model : {"Person", "Child"}) {
        platform::GameObject& o = person(model);
        // A heading off the axes makes the foot's drift depend on both x and z, and on the
        // object's rotation being applied.
        o.transform().setRotation(platform::Quaternion::euler(0, 30, 0));
        world.step();
        const BodyPose& pose = *o.getComponent<BodyPose>();
        const float frame = world.frameStep();
        // The left ankle as built, scaled with the body, so that the same check fits the child.
        const Vector3 ankle{-PersonBody::HipWidth * pose.scale(), PersonBody::AnkleHeight * pose.scale(), 0};
        float worst = 0.0f;
        int planted = 0;
        Vector3 spot;
        bool was = false;
        for (int i = 0; i < 240; ++i) {
            o.transform().setPosition(o.transform().position() + o.transform().forward() * (1.3f * frame));
            world.step();
            // The left foot is planted in the first half of the cycle. Frames where the stride is
            // still blending in are left out, as the gait does not yet match the speed.
            const bool is = pose.posture().phase < 0.5f && pose.posture().stride > 0.999f;
            const Vector3 foot = posed(o, PersonBody::ShinLeft, ankle);
            if (is && was) {
                // Drift is measured from where the foot came down, not from the frame before, so a
                // slow slide adds up and is caught.
                worst = std::max(worst, Vector3::distance(foot, spot));
                ++planted;
            }
            if (is && !was) spot = foot;
            was = is;
        }
        // Without enough planted frames worst would stay at zero and the next check would pass
        // having measured nothing.
        EXPECT_GT(planted, 40) << model;
        EXPECT_LT(worst, 0.004f) << model;
        EXPECT_NEAR(pose.scale(), std::string(model) == "Child" ? PersonBody::ChildScale : 1.0f, 1e-4f);
    }
}

TEST_F(BodyPoseTest, AStillBodyStandsAndATurningOneSteps) {
    platform::GameObject& o = person();
    const BodyPose& pose = *o.getComponent<BodyPose>();
    for (int i = 0; i < 60; ++i) world.step();
    EXPECT_NEAR(pose.posture().stride, 0.0f, 1e-3f);
    const float phase = pose.posture().phase;
    // Thirty turns of 3 degrees make a quarter turn with the position unchanged, so the stride can
    // come from the turning alone.
    for (int i = 0; i < 30; ++i) {
        o.transform().setRotation(o.transform().rotation() * platform::Quaternion::euler(0, 3, 0));
        world.step();
    }
    EXPECT_GT(pose.posture().stride, 0.9f);
    EXPECT_NE(pose.posture().phase, phase) << "steps on the spot";
}

// The animation controller's interaction states show as gestures, read every frame.
TEST_F(BodyPoseTest, InteractionStatesOfTheControllerShowAsGestures) {
    platform::GameObject& o = person();
    auto& animator = o.addComponent<platform::Animator>();
    animator.setRuntimeAnimatorController(platform::Resources::load<platform::AnimatorController>(
        "Folkvale/Animators/LocomotionController"));
    const BodyPose& pose = *o.getComponent<BodyPose>();
    // The two states without a gesture come last, so they also show that an earlier gesture is
    // dropped once its state is left.
    const std::pair<const char*, Gesture> cases[] = {
        {"MeetKnown", Gesture::Wave},        {"MeetStranger", Gesture::Handshake},
        {"AttemptMate", Gesture::Embrace},   {"MateInitiativeWin", Gesture::Cheer},
        {"MateNoInitiativeLose", Gesture::Slump}, {"Attack", Gesture::Punch},
        {"AttackInitiativeLose", Gesture::Recoil}, {"Transaction", Gesture::Hand},
        {"Interact", Gesture::Talk},         {"Idle", Gesture::None},
        {"Base Layer.turning-left", Gesture::None},
    };
    for (const auto& [state, gesture] : cases) {
        animator.play(state, 0, 0.0f);
        world.step();
        world.step();
        EXPECT_EQ(pose.posture().gesture, gesture) << state;
    }
    animator.play("MeetKnown", 0, 0.0f);
    world.step();
    world.step();
    // The point lies 0.84 up on the arm as built, so the wave has to lift it by more than 0.9.
    EXPECT_GT(posed(o, PersonBody::ArmRight, {PersonBody::ShoulderWidth, 0.84f, 0}).y, 1.75f)
        << "the waving hand is over the head";
}

TEST_F(BodyPoseTest, ClothesComeFromTheGenomeOrTheTradeAndAZombieIsTinted) {
    platform::GameObject& a = person();
    auto& dnaA = a.addComponent<DNA>();
    // Two genomes of equal length, all zeros against all ones, so the clothes can differ through
    // the gene values alone.
    dnaA.dna = std::make_shared<std::vector<int>>(42, 0);
    platform::GameObject& b = person();
    auto& dnaB = b.addComponent<DNA>();
    dnaB.dna = std::make_shared<std::vector<int>>(42, 1);
    platform::GameObject& baker = person();
    baker.getComponent<BodyPose>()->setOutfitKind(Outfit::Kind::Baker);
    world.step();
    // Fetches the material anew at each call, so a check sees what the renderer wears after the
    // latest step.
    auto palette = [](const platform::GameObject& o) {
        return o.getComponent<platform::MeshRenderer>()->sharedMaterial()->palette();
    };
    // Entry 0 is the shirt and entry 2 the skin; the size is asserted first because both are
    // indexed below.
    ASSERT_EQ(palette(a).size(), 3u);
    EXPECT_EQ(palette(a)[0], Outfit::ofGenome(*dnaA.dna).shirt);
    EXPECT_EQ(palette(a)[2], Outfit::ofGenome(*dnaA.dna).skin);
    EXPECT_NE(palette(a)[0], palette(b)[0]) << "other genes, other clothes";
    EXPECT_EQ(palette(baker)[0], Outfit::ofKind(Outfit::Kind::Baker).shirt);

    // The genes and the outfit kind were set before the first step, but the citizen arrives after
    // it, hence the start() by hand.
    auto& citizen = a.addComponent<GajoCitizen>();
    a.getComponent<BodyPose>()->start();  // finds the citizen it now has
    citizen.iEstado = GajoCitizen::GajoState::ZOMBIE;
    world.step();
    EXPECT_EQ(palette(a)[2], Outfit::ofGenome(*dnaA.dna).zombie().skin);
    EXPECT_EQ(a.getComponent<BodyPose>()->posture().shamble, 1.0f);
    citizen.iEstado = GajoCitizen::GajoState::VIVO;
    world.step();
    EXPECT_EQ(palette(a)[2], Outfit::ofGenome(*dnaA.dna).skin) << "reborn, dressed again";
}

// No step is run here: the mesh name and outfit kind must be in place as soon as instantiate()
// returns. The trades share the "Person" model and differ by outfit kind, while the man, woman and
// child differ by model and dress by genome.
TEST_F(BodyPoseTest, TheCitizensTemplatesNameThePeopleAndTheirOutfits) {
    struct Case {
        const char* path;
        const char* model;
        Outfit::Kind outfit;
    };
    for (const Case& c : {Case{"templates/CitizenMan", "Person", Outfit::Kind::Genome},
                          Case{"templates/CitizenWoman", "Woman", Outfit::Kind::Genome},
                          Case{"templates/Child", "Child", Outfit::Kind::Genome},
                          Case{"templates/Baker", "Person", Outfit::Kind::Baker},
                          Case{"templates/Farmer", "Person", Outfit::Kind::Farmer},
                          Case{"templates/Miller", "Person", Outfit::Kind::Miller}}) {
        auto source = platform::Resources::load<platform::ObjectTemplate>(c.path);
        ASSERT_TRUE(source) << c.path;
        platform::GameObject& o = world.instantiate(*source);
        EXPECT_EQ(o.getComponent<platform::MeshFilter>()->mesh().name, c.model) << c.path;
        ASSERT_NE(o.getComponent<BodyPose>(), nullptr) << c.path;
        EXPECT_EQ(o.getComponent<BodyPose>()->outfitKind(), c.outfit) << c.path;
    }
}

}  // namespace
}  // namespace crowd
