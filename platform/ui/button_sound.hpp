#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world_service.hpp"

namespace platform {

// The sound every button of a world makes when it is pressed: one way to play it, given by
// the component that owns the sound (a game's audio script) and heard only while that
// component lives. Buttons play it after their on-click list has run.
class ButtonSound : public WorldService {
  public:
    using WorldService::WorldService;

    // The last owner to set it is heard; a new scene's owner replaces the old one's.
    void set(Component& owner, std::function<void()> play);
    void play() const;

  private:
    Ref<Component> owner_;
    std::function<void()> play_;
};

}  // namespace platform
