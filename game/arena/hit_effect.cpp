/*
 * Scales a spawned object along a short curve of its age and destroys it at the end.
 */
#include "game/arena/hit_effect.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace game {

namespace {

// Out fast, back slowly: full size a quarter of the way through.
float burst(float t) {
    // Grows from 0.3 at t = 0 through 0.65 at 0.125 to 1.0; the second part starts at that same
    // 1.0, passes 0.5 at t = 0.625 and ends at 0.
    if (t < 0.25f) return 0.3f + 0.7f * (t / 0.25f);
    return 1.0f - (t - 0.25f) / 0.75f;
}

}  // namespace

// Matches burst(0), so the size does not jump between spawning and the first update.
void HitEffect::awake() { transform().setLocalScale(platform::Vector3::one() * (0.3f * size)); }

void HitEffect::update() {
    age_ += time().deltaTime;
    // A lifetime of 0 counts as already over, which avoids the division and removes the object on
    // its first update.
    const float t = lifetime > 0.0f ? age_ / lifetime : 1.0f;
    if (t >= 1.0f) {
        world().destroy(gameObject());
        return;
    }
    transform().setLocalScale(platform::Vector3::one() * (size * burst(t)));
}

void HitEffect::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.readInRange(settings, "lifetime", lifetime, 0.0, 10.0);
    reader.readInRange(settings, "size", size, 0.0, 10.0);
}

}  // namespace game
