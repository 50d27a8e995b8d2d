#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

// The events of a panel's show animation: once the watched panel has grown to its full size,
// the operations are called by name on this object, once each, in order (the level-end
// screen's stars start so). Settings: {"panel": "LevelSuccessPanel", "operations": [...]}.
class ShownEvents : public platform::Component {
  public:
    static constexpr float FullSize = 0.999f;

    platform::Ref<platform::GameObject> panel;
    std::vector<std::string> operations;

    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

  private:
    void call(const std::string& operation);
    bool fired_ = false;
};

}  // namespace game
