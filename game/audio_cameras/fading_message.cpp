/*
 * Fades a text by setting its alpha from the world's clock rather than by a step a frame: at 1.25
 * s it is 0.5.
 */
#include "game/audio_cameras/fading_message.hpp"

#include "platform/core/mathf.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

namespace game {

void FadingMessage::awake() { text = getComponent<platform::Text>(); }

void FadingMessage::update() {
    const float t = static_cast<float>(time().time);
    if (t > DURATION) world().destroy(gameObject());
    if (text) text->setAlpha(platform::Mathf::lerp(1.0f, 0.0f, t / DURATION));
}

}  // namespace game
