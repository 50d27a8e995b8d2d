#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
class Rigidbody;
}  // namespace platform

namespace game {

class AudioScript;

// The opponent rooster of the arena: chases the player's rooster on the navigation mesh,
// attacks when close, recoils when kicked, loses health by the level's table and, beaten,
// wins the level five seconds later.
class EnemyNewAI : public platform::Component {
  public:
    static constexpr float ReachDistance = 2.3f;
    static constexpr float WinDelay = 5.0f;

    platform::Ref<platform::GameObject> target;
    float m_jumpforce = 0.0f;
    platform::Ref<platform::NavMeshAgent> nav;
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    platform::Ref<platform::GameObject> player;
    std::vector<std::shared_ptr<const platform::ObjectTemplate>> particles;
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<std::shared_ptr<const platform::AudioClip>> hit;
    std::shared_ptr<const platform::AudioClip> hitclip;
    platform::Ref<AudioScript> mAudioScript;
    platform::Ref<platform::AudioSource> audiosource2;

    EnemyNewAI();
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(platform::GameObject& other) override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void Setstrings();
    void stoppingdistance();

  private:
    void playRandomHit();
    bool winScheduled_ = false;
};

}  // namespace game
