/*
 * Runs the enemy rooster's side of the fight through two entry points that share
 * StaticVariables::enemy1attack. A touch by a "Foot" trigger lowers this rooster's bar and raises
 * that flag. The next updates read the bar, the flag and the distance to the player, and turn them
 * into animator flags and agent commands. Once the bar is empty, update() schedules Setstrings by
 * its registered name, and that stores the win and loads the result scene.
 */
#include "game/arena/enemy_new_ai.hpp"

#include <nlohmann/json.hpp>

#include "game/audio_cameras/audio_script.hpp"
#include "game/arena/fight_damage.hpp"
#include "game/state/opponent_key.hpp"
#include "game/state/static_variables.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/image.hpp"

namespace game {

using platform::Vector3;

EnemyNewAI::EnemyNewAI() {
    // The name must stay the same as the one update() passes to invoke(), which finds the
    // operation by this string.
    registerOperation("Setstrings", [this] { Setstrings(); });
    registerOperation("stoppingdistance", [this] { stoppingdistance(); });
}

void EnemyNewAI::awake() {
    player = world().findWithTag("Player");
    m_Animator = getComponent<platform::Animator>();
    m_Rigidbody = getComponent<platform::Rigidbody>();
    audioSource = getComponent<platform::AudioSource>();
    if (auto* o = world().find("Hitclip2forenemy"))
        audiosource2 = o->getComponent<platform::AudioSource>();
}

void EnemyNewAI::start() {
    mAudioScript = AudioScript::onMainCamera(world());
    if (mAudioScript) mAudioScript->playMusic(AudioScript::PlayMusic);
    target = world().findWithTag("Player");
    nav = getComponent<platform::NavMeshAgent>();
}

// Index 0 up to size minus one is drawn, so three clips give 0, 1 or 2. An empty list returns
// early, before the draw could produce an index into nothing.
void EnemyNewAI::playRandomHit() {
    if (hit.empty()) return;
    hitclip =
        hit[static_cast<std::size_t>(platform::Random::range(0, static_cast<int>(hit.size())))];
    if (audioSource && hitclip) {
        audioSource->setClip(hitclip);
        audioSource->play();
    }
}

void EnemyNewAI::update() {
    auto setBool = [this](const char* name, bool value) {
        if (m_Animator) m_Animator->setBool(name, value);
    };
    // A missing player, an empty bar and a player without a bar all count as beaten, since
    // health() is 0 without an image. Returning before the enemy's own health is read means that
    // no win is scheduled once the player is down; a win already scheduled is not cancelled here.
    if (!player || FightDamage::health(*player) <= 0.0f) {
        setBool("GetHit", false);
        setBool("Attack", false);
        setBool("Ground", true);
        return;
    }
    const float own = FightDamage::health(gameObject());
    if (own > 0.0f) {
        // Ends a recoil that an earlier update started. The flag lives across two updates: the
        // first finds GetHit off, starts the recoil further down and leaves the flag up; the next
        // one lands here, clears both and lets the agent move again. Control then falls through,
        // so within reach the same update goes on to attack.
        if (m_Animator && m_Animator->getBool("GetHit") && StaticVariables::enemy1attack) {
            playRandomHit();
            StaticVariables::enemy1attack = false;
            setBool("GetHit", false);
            if (nav) nav->setIsStopped(false);
        }
        if (!target) return;
        // The destination is renewed while the enemy lives, because the player keeps moving.
        if (nav) nav->setDestination(target->transform().position());
        const float d = Vector3::distance(target->transform().position(), transform().position());
        // At exactly 2.3 units the player still counts as within reach. Beyond that the flag is
        // left untouched, so a hit flagged there starts its recoil once the distance closes.
        if (d > ReachDistance) {
            setBool("GetHit", false);
            setBool("Attack", false);
            setBool("Ground", true);
        } else if (StaticVariables::enemy1attack) {
            if (m_Rigidbody) m_Rigidbody->addForce({m_jumpforce, 0.5f * m_jumpforce, 0.0f});
            setBool("GetHit", true);
            // Draws 1, 2 or 3, the upper bound being excluded as in the index draws, and GetHitInt
            // lets the animator tell the reactions apart.
            const int reaction = platform::Random::range(1, 4);
            if (m_Animator) m_Animator->setInteger("GetHitInt", reaction);
            platform::Debug::log(std::to_string(reaction));
            if (nav) nav->setIsStopped(true);
            setBool("Ground", false);
        } else {
            setBool("GetHit", false);
            stoppingdistance();
        }
    } else {
        setBool("Ground", false);
        setBool("Death", true);
        setBool("Attack", false);
        if (nav) nav->setIsStopped(true);
        // This branch runs again on each update while the rooster is down, so without the flag a
        // new delayed call would be queued each time.
        if (!winScheduled_) {
            winScheduled_ = true;
            invoke("Setstrings", WinDelay);
        }
    }
}

// Tests the agent's configured stopping distance, not the present gap, which update() has already
// checked. An agent set to stop farther out than 2.3 units therefore never starts an attack here.
void EnemyNewAI::stoppingdistance() {
    if (nav && nav->stoppingDistance() <= ReachDistance && m_Animator) {
        m_Animator->setBool("Attack", true);
        m_Animator->setBool("Ground", false);
    }
}

void EnemyNewAI::onTriggerEnter(platform::GameObject& other) {
    // Only the player's kicks count. The player's rooster listens for "EnemyFoot" in the same way,
    // so the tags decide who gets hurt.
    if (other.tag() != "Foot") return;
    if (audiosource2) audiosource2->play();
    StaticVariables::enemy1attack = true;
    playRandomHit();
    if (!particles.empty()) {
        const auto& effect = particles[static_cast<std::size_t>(
            platform::Random::range(0, static_cast<int>(particles.size())))];
        if (effect)
            world().instantiate(*effect, other.transform().position(),
                                platform::Quaternion::identity());
    }
    // An empty bar is left alone, and so is one on a level below 3, where the damage is 0. On
    // level 3 the table gives 10 kicks, so a full bar drops from 1.0 to about 0.9.
    if (auto* bar = FightDamage::healthBar(gameObject()); bar && bar->fillAmount() > 0.0f) {
        const float damage = FightDamage::enemyDamage(StaticVariables::LevelCounter);
        if (damage > 0.0f) bar->setFillAmount(FightDamage::afterHit(bar->fillAmount(), damage));
    }
}

// Reached through the delayed call from update(). The result is stored before the scene change is
// requested.
void EnemyNewAI::Setstrings() {
    platform::Prefs::setInt(StoredKeys::LevelSuccess, StoredKeys::LevelWon);
    OpponentKey::defeatChallenged();
    world().sceneManager().loadScene("GameOver");
}

void EnemyNewAI::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "m_jumpforce", m_jumpforce);
    reader.templates(settings, "particles", particles);
    if (settings.contains("hit")) hit = platform::AudioClip::readList(settings, "hit", reader);
}

}  // namespace game
