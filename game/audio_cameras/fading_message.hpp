#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Text;
}

namespace game {

// An overlay text that fades out over the first 2.5 s of the run and is then removed.
class FadingMessage : public platform::Component {
  public:
    static constexpr float DURATION = 2.5f;

    platform::Ref<platform::Text> text;  // the overlay text, taken at creation

    void awake() override;
    void update() override;
};

}  // namespace game
