/*
 * Moves and animates the player's rooster. jump() and Attack() only raise flags in the animator;
 * fixedUpdate() lowers each one again once the animator has entered the matching state. Move()
 * sets the horizontal velocity and the facing, and needs either m_Grounded or m_AirControl.
 * Touches by the enemy's foot drain the health bar, and an empty bar stops fixedUpdate().
 */
#include "game/arena/fight_rooster.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/arena/fight_damage.hpp"
#include "game/state/static_variables.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/image.hpp"

namespace game {

FightRooster::FightRooster() {
    registerOperation("jump", [this] { jump(); });
    registerOperation("Attack", [this] { Attack(); });
    registerOperation("WatchVideoAdd", [this] { WatchVideoAdd(); });
    registerOperation("SpendMoney", [this] { SpendMoney(); });
}

void FightRooster::awake() {
    m_Anim = getComponent<platform::Animator>();
    m_Rigidbody = getComponent<platform::Rigidbody>();
    mAudiosource = getComponent<platform::AudioSource>();
}

float FightRooster::health() const { return FightDamage::health(gameObject()); }

// Uses the first clip of the list for both jumps and kicks, unlike the enemy, which draws one at
// random.
void FightRooster::playMoveSound() {
    if (hit.empty()) return;
    hitclip = hit.front();
    if (mAudiosource && hitclip) {
        mAudiosource->setClip(hitclip);
        mAudiosource->play();
    }
}

// No force is applied here: the visible leap comes from RoosterAnimation, which lifts the model
// while the jump is shown. m_Grounded stays false only until the next physics step of a living
// rooster.
void FightRooster::jump() {
    playMoveSound();
    jumpp = true;
    m_Grounded = false;
    if (m_Anim) {
        m_Anim->setBool("Ground", false);
        m_Anim->setBool("jump", true);
    }
}

void FightRooster::Attack() {
    playMoveSound();
    attackk = true;
    m_Grounded = false;
    if (m_Anim) {
        m_Anim->setBool("Ground", false);
        m_Anim->setBool("Attack", true);
    }
}

void FightRooster::fixedUpdate() {
    if (health() <= 0.0f) return;
    if (m_Anim) {
        const auto state = m_Anim->getCurrentAnimatorStateInfo(0);
        // The flag is lowered only once the state is playing, so a press is not lost before the
        // transition happens, and the finished jump does not start over from a flag still raised.
        if (state.isName("Jumping")) {
            jumpp = false;
            m_Anim->setBool("jump", false);
            m_Grounded = true;
            m_Anim->setBool("Ground", true);
        }
        if (state.isName("Attack")) {
            attackk = false;
            m_Anim->setBool("Attack", false);
        }
    }
    // Grounded is restored on each step without a ground test, so it is false only between a press
    // and the following step.
    m_Grounded = true;
    if (m_Anim) {
        m_Anim->setBool("Ground", true);
        m_Anim->setFloat("vSpeed", m_Rigidbody ? m_Rigidbody->velocity().y : 0.0f);
    }
}

void FightRooster::Move(float move, bool crouch, bool /*jump*/) {
    if (m_Anim) {
        // Crouching applies when either the caller or the animator's own flag asks for it, and the
        // combined answer is written back.
        crouch = crouch || m_Anim->getBool("Crouch");
        m_Anim->setBool("Crouch", crouch);
    }
    if (!(m_Grounded || m_AirControl)) return;
    // With the default speeds, a full stick of 1.0 while crouching becomes 0.36, giving "Speed"
    // 0.36 and a sideways velocity of 3.6 instead of 10.
    if (crouch) move *= m_CrouchSpeed;
    if (m_Anim) m_Anim->setFloat("Speed", std::abs(move));
    // The vertical velocity is passed through so that falling goes on undisturbed, while z is
    // forced to 0 to keep the rooster in its lane.
    if (m_Rigidbody) m_Rigidbody->setVelocity({move * m_MaxSpeed, m_Rigidbody->velocity().y, 0.0f});
    // Mirrors only when the direction disagrees with the present facing; a move of 0 matches
    // neither test and keeps the facing.
    if ((move > 0.0f && !m_FacingRight) || (move < 0.0f && m_FacingRight)) Flip();
}

void FightRooster::Flip() {
    m_FacingRight = !m_FacingRight;
    auto scale = transform().localScale();
    scale.x = -scale.x;
    transform().setLocalScale(scale);
}

void FightRooster::onTriggerEnter(platform::GameObject& other) {
    if (other.tag() != "EnemyFoot") return;
    if (audiosource2) audiosource2->play();
    if (!particles.empty() && particles.front())
        world().instantiate(*particles.front(), other.transform().position(),
                            platform::Quaternion::identity());
    // Mirrors the enemy's damage step, but with the player's table: on level 3 its 8 kicks make
    // 0.125 each, so a full bar drops to 0.875. Levels below 3 give 0 and leave the bar as it is.
    if (auto* bar = FightDamage::healthBar(gameObject()); bar && bar->fillAmount() > 0.0f) {
        const float damage = FightDamage::playerDamage(StaticVariables::LevelCounter);
        if (damage > 0.0f) bar->setFillAmount(FightDamage::afterHit(bar->fillAmount(), damage));
    }
}

void FightRooster::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "m_MaxSpeed", m_MaxSpeed);
    reader.read(settings, "m_CrouchSpeed", m_CrouchSpeed);
    reader.read(settings, "m_AirControl", m_AirControl);
    reader.reference(settings, "audiosource2", audiosource2);
    if (settings.contains("hit")) hit = platform::AudioClip::readList(settings, "hit", reader);
    reader.templates(settings, "particles", particles);
}

}  // namespace game
