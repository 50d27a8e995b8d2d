/*
 * Keeps one replaceable press sound, and plays nothing once its owner is gone or before one is
 * set.
 */
#include "platform/ui/button_sound.hpp"

#include <utility>

namespace platform {

void ButtonSound::set(Component& owner, std::function<void()> play) {
    owner_ = owner;
    play_ = std::move(play);
}

void ButtonSound::play() const {
    if (owner_ && play_) play_();
}

}  // namespace platform
