#pragma once

#include <cstdint>

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace game {

// Health lost per kick in the arena, by level, and the health-bar convention of both
// fighters. Each amount is the 32-bit float nearest to one N-th of full health; health and
// damage stay 32-bit floats, so a fighter may need one kick more than N.
class FightDamage {
  public:
    // N of each rooster's table, 0 for levels without an entry; from level 18 on, both take
    // level 17's damage (the tables have no later entry, and a fight that neither rooster
    // can lose could not end).
    static std::int32_t enemyHitsFor(std::int32_t level);
    static std::int32_t playerHitsFor(std::int32_t level);
    // Health the enemy (kicked by the player) and the player (kicked by the enemy) lose per
    // kick; 0 where the table has no entry.
    static float enemyDamage(std::int32_t level);
    static float playerDamage(std::int32_t level);
    // The health after one kick, in 32-bit arithmetic, kept within 0 to 1.
    static float afterHit(float health, float damage);
    // Kicks that bring full health to 0; 0 when the damage never does.
    static std::int32_t kicksFromFull(float damage);
    // The health bar of a fighter: the image at its first child's first child's first child.
    static platform::Image* healthBar(const platform::GameObject& fighter);
    // The fill of that bar; 0 without one (a fighter without a bar counts as beaten).
    static float health(const platform::GameObject& fighter);
};

}  // namespace game
