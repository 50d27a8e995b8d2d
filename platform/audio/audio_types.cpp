/*
 * Enters the two audio component types in the ComponentRegistry, each under a string equal to its
 * class name.
 */
#include "platform/audio/audio_types.hpp"

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component_registry.hpp"

namespace platform {

void registerAudioTypes() {
    ComponentRegistry::add<AudioSource>("AudioSource");
    ComponentRegistry::add<AudioListener>("AudioListener");
}

}  // namespace platform
