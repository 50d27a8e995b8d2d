#pragma once

#include <memory>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace platform {
class Image;
struct AsyncOperation;
}  // namespace platform

namespace game {

// The loading bar of a loading screen: loads the next scene in the background with its
// activation held, shows the progress, and lets the scene in once the load is ready.
class FillingBaar : public platform::Component {
  public:
    static constexpr float StartDelay = 0.1f;
    static constexpr float ReadyProgress = 0.9f;  // what a held load reports once loaded

    platform::Ref<platform::Image> LoadingBar;
    std::shared_ptr<platform::AsyncOperation> async;

    void start() override;
    void update() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // The scene loaded from a loading screen at that build index; empty for none.
    static std::string_view nextSceneFor(int buildIndex);

  private:
    platform::Routine beginLoading();
};

}  // namespace game
