/*
 * Drives the fighting rooster's animation by its animator flags and checks what comes out: the
 * motion it reports, and the turns and offsets of the posed model parts. The fixture builds a
 * one-fighter scene for this. Time is run after a flag is set and before the pose is read, because
 * the limits hold at a moment inside the motion. The second test needs no fighter: it loads two
 * shipped scenes and matches their accessories against the rooster model.
 */
#include "game/arena/rooster_animation.hpp"

#include <gtest/gtest.h>

#include "game/models/rooster_model.hpp"
#include "game/game_test.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/model_pose.hpp"

using namespace game;
using namespace platform;

namespace {

class RoosterAnimationTest : public game_test::GameTest {
  protected:
    // The arena's fighter: its animator on the root, the model drawn by a child three
    // times its size.
    RoosterAnimation& fighter() {
        loadScene(R"({"objects": [{"name": "Fighter",
            "components": [{"type": "Animator", "controller": "Game/Animators/FightRooster"},
                           {"type": "RoosterAnimation", "model": "Fighter/Body"}],
            "children": [{"name": "Body", "scale": [3, 3, 3],
                          "components": [{"type": "SkinnedMeshRenderer", "mesh": "Rooster"}]}]}]})");
        // The scene text lists no ModelPose, yet the test reads one from the root, which it does
        // only after this step has run.
        world.step();
        return *world.findObjectOfType<RoosterAnimation>();
    }
    // Gives the size of a part's rotation in degrees, whatever its axis. A part the pose does not
    // hold counts as unturned, so a check for a large turn fails on it.
    static float turned(const ModelPose& pose, std::string_view part) {
        const auto* p = pose.find(part);
        return p ? Quaternion::angle(p->rotation, Quaternion::identity()) : 0.0f;
    }
};

}  // namespace

TEST_F(RoosterAnimationTest, TheKickTheJumpTheCrouchAndDeathMoveTheirParts) {
    auto& r = fighter();
    auto& anim = *r.getComponent<Animator>();
    auto& pose = *r.getComponent<ModelPose>();
    EXPECT_EQ(r.motion(), RoosterAnimation::Motion::Idle);
    EXPECT_LT(turned(pose, RoosterModel::RightLeg), 1.0f);

    anim.setBool("Attack", true);
    world.runFor(0.2);
    EXPECT_EQ(r.motion(), RoosterAnimation::Motion::Kick);
    EXPECT_GT(turned(pose, RoosterModel::RightLeg), 30.0f) << "the kicking leg swings";
    anim.setBool("Attack", false);

    anim.setBool("jump", true);
    world.runFor(0.45);
    EXPECT_EQ(r.motion(), RoosterAnimation::Motion::Jump);
    // The whole rooster is off the ground, in the pose object's space (3 times the model's).
    EXPECT_GT(pose.find(RoosterModel::Body)->offset.y, 0.5f);
    // The jump gets 0.7 seconds more after its flag is cleared, 1.15 in all, to come down before
    // the crouch is asked for.
    anim.setBool("jump", false);
    world.runFor(0.7);

    anim.setBool("Crouch", true);
    world.step();
    EXPECT_EQ(r.motion(), RoosterAnimation::Motion::Crouch);
    // At three times the model's size, -0.2 here is a drop of about 0.07 in the model's own units.
    EXPECT_LT(pose.find(RoosterModel::Body)->offset.y, -0.2f);
    anim.setBool("Crouch", false);

    anim.setBool("Death", true);
    world.runFor(1.0);
    EXPECT_EQ(r.motion(), RoosterAnimation::Motion::Dead);
    EXPECT_GT(turned(pose, RoosterModel::Body), 60.0f) << "fallen on its side";
    // Pivots are in the fighter's space: the model's, three times over.
    EXPECT_NEAR(pose.find(RoosterModel::Head)->pivot.y, 3.0f * RoosterModel::pivot(RoosterModel::Head).y, 1e-4f);
}

TEST_F(RoosterAnimationTest, EveryAccessoryOfTheScenesIsAModelWornOnARoostersPart) {
    for (const char* scene : {"Gameplayfighting", "PlayerSelection"}) {
        ASSERT_TRUE(world.sceneManager().loadScene(scene));
        world.step();
        int worn = 0;
        for (const char* piece : {"cap", "helmet", "helmetwithhairs", "shirt", "redhaar", "jewellery",
                                  "rightmughalshoe", "leftmughalshoe", "rightcasualshow",
                                  "leftcasualshoe", "rightchanchan", "leftchanchan"}) {
            GameObject* o = nullptr;
            // There is no break, so the last object of that name is the one checked.
            for (auto* candidate : world.allObjects())
                if (candidate->name() == piece) o = candidate;
            ASSERT_NE(o, nullptr) << scene << " " << piece;
            const auto* filter = o->getComponent<MeshFilter>();
            ASSERT_NE(filter, nullptr) << piece;
            auto model = ModelLibrary::find(filter->mesh().name);
            ASSERT_NE(model, nullptr) << piece;
            const auto rooster = ModelLibrary::find("Rooster");
            // The mesh's name picks the accessory's own model, while its part must be one that the
            // rooster's model has.
            EXPECT_NE(rooster->part(filter->mesh().part), nullptr) << piece << " on " << filter->mesh().part;
            ++worn;
        }
        EXPECT_EQ(worn, 12);
    }
}
