/*
 * Loads the player's starting countryname from the scene settings under the same key.
 */
#include "game/player.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/scene_reader.hpp"

namespace game {

void Player::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "countryname", countryname);
}

}  // namespace game
