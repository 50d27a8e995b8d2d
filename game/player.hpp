#pragma once

#include <string>

#include "platform/core/component.hpp"

namespace game {

// The city player. Its countryname is the opponent key of the last marker it touched,
// which names the opponent of the coming fight.
class Player : public platform::Component {
public:
    std::string countryname;

    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;
};

}  // namespace game
