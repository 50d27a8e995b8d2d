/*
 * Pays its coins when something tagged "Player" touches it, through a counter looked up once in
 * start. The pickup hides itself after the touch even without a counter, so one touch uses it up.
 */
#include "game/city/power_up_rotation.hpp"

#include "game/level_end/counter.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace game {

void PowerUpRotation::start() {
    if (auto* text = world().find("EarningText")) _count = text->getComponent<Counter>();
    if (!_count)
        platform::Debug::logWarning(
            "PowerUpRotation: no counter on \"EarningText\"; the pickup "
            "\"" +
            gameObject().name() + "\" pays nothing");
}

void PowerUpRotation::onTriggerEnter(platform::GameObject& other) {
    if (other.tag() != "Player") return;
    if (_count) _count->Count(Coins);
    gameObject().setActive(false);
}

}  // namespace game
