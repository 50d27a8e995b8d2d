#include "game/arena/fight_damage.hpp"

#include <algorithm>
#include <array>

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/image.hpp"

namespace game {

namespace {

// Kicks per full health for levels 3 to 17.
constexpr std::array<std::int32_t, 15> EnemyHits = {10, 15, 35, 45,  45,  50,  70, 70,
                                                    90, 90, 95, 100, 110, 120, 130};
constexpr std::array<std::int32_t, 15> PlayerHits = {8,  13, 18, 23, 27, 33, 37, 45,
                                                     55, 65, 70, 75, 85, 85, 95};

constexpr std::int32_t LastTableLevel = 17;

std::int32_t lookup(const std::array<std::int32_t, 15>& table, std::int32_t level) {
    if (level < 3 || level > LastTableLevel) return 0;
    return table[static_cast<std::size_t>(level - 3)];
}

float share(std::int32_t n) { return n > 0 ? 1.0f / static_cast<float>(n) : 0.0f; }

}  // namespace

// The tables stop at level 17, which left both roosters of level 18 (and of the levels
// above, which replay it) unhurt by every kick: the fight could be neither won nor lost.
// Both take level 17's damage instead.
std::int32_t FightDamage::enemyHitsFor(std::int32_t level) {
    return lookup(EnemyHits, std::min(level, LastTableLevel));
}
std::int32_t FightDamage::playerHitsFor(std::int32_t level) {
    return lookup(PlayerHits, std::min(level, LastTableLevel));
}
float FightDamage::enemyDamage(std::int32_t level) { return share(enemyHitsFor(level)); }
float FightDamage::playerDamage(std::int32_t level) { return share(playerHitsFor(level)); }

float FightDamage::afterHit(float health, float damage) {
    const float next = health - damage;
    return std::clamp(next, 0.0f, 1.0f);
}

std::int32_t FightDamage::kicksFromFull(float damage) {
    if (!(damage > 0.0f)) return 0;
    float health = 1.0f;
    std::int32_t kicks = 0;
    while (health > 0.0f) {
        health = afterHit(health, damage);
        ++kicks;
    }
    return kicks;
}

platform::Image* FightDamage::healthBar(const platform::GameObject& fighter) {
    const platform::Transform* t = &fighter.transform();
    for (int depth = 0; depth < 3; ++depth) {
        if (t->childCount() == 0) return nullptr;
        t = t->children().front();
    }
    return t->gameObject().getComponent<platform::Image>();
}

float FightDamage::health(const platform::GameObject& fighter) {
    const platform::Image* bar = healthBar(fighter);
    return bar ? bar->fillAmount() : 0.0f;
}

}  // namespace game
