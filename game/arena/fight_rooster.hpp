/*
 * Holds the state shared by the rooster's buttons, its physics step and the input component. The
 * input component calls Move() and health(), while jump() and Attack() are separate entry points
 * that leave their flags for fixedUpdate() to clear.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace platform

namespace game {

// The player's fighting rooster: walks left and right, jumps and kicks, and takes the
// level's damage when the enemy's foot reaches it.
class FightRooster : public platform::Component {
  public:
    float m_MaxSpeed = 10.0f;
    // Factor on the stick value while crouching, not a speed of its own.
    float m_CrouchSpeed = 0.36f;
    // Lets Move() act even while m_Grounded is false.
    bool m_AirControl = false;
    bool m_Grounded = false;
    platform::Ref<platform::Animator> m_Anim;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    bool m_FacingRight = true;
    // Raised by jump() and lowered in fixedUpdate() once the "Jumping" state plays; attackk works
    // the same way for "Attack".
    bool jumpp = false;
    bool attackk = false;
    platform::Ref<platform::AudioSource> mAudiosource;
    // Comes from the scene settings and sounds when the rooster is hit, whereas mAudiosource sits
    // on the rooster itself and plays its own moves.
    platform::Ref<platform::AudioSource> audiosource2;
    std::vector<std::shared_ptr<const platform::AudioClip>> hit;
    std::shared_ptr<const platform::AudioClip> hitclip;
    std::vector<std::shared_ptr<const platform::ObjectTemplate>> particles;

    FightRooster();
    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(platform::GameObject& other) override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // The jump argument is ignored; jumps start through jump().
    void Move(float move, bool crouch, bool jump);
    void jump();
    void Attack();
    void WatchVideoAdd() { m_Grounded = true; }
    void SpendMoney() { m_Grounded = true; }
    // Fill of the health bar from 0 to 1, and 0 when there is no bar.
    float health() const;

  private:
    void playMoveSound();
    void Flip();
};

}  // namespace game
