#include "platform/window/audio_device.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/core/debug.hpp"

namespace platform {

namespace {

extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes every step of a failed search for a sound card to the error stream (eight
// lines where there is none); the one warning of the device says it all. SDL loads ALSA
// itself, so the library is loaded first, its messages turned off, and kept loaded for SDL.
void quietAlsa() {
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(ignoreAlsaError);
        return true;
    }();
    (void)done;
}

}  // namespace

AudioDevice::AudioDevice(int sampleRate) : sampleRate_(sampleRate) {
    mixer_ = std::make_unique<AudioMixer>(sampleRate_, channels_);
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("Audio: no sound (") + SDL_GetError() + "); the game goes on silent";
        Debug::logWarning(problem_);
        return;
    }
    ownsAudio_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels_);
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::callback;
    wanted.userdata = this;
    SDL_AudioSpec granted{};
    // SDL converts the format and channels; a different rate is taken and mixed for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        problem_ = std::string("Audio: no sound device (") + SDL_GetError() +
                   "); the game goes on silent";
        Debug::logWarning(problem_);
        return;
    }
    // The device starts paused: the mixer can still be swapped for the granted rate.
    if (granted.freq != sampleRate_) {
        sampleRate_ = granted.freq;
        mixer_ = std::make_unique<AudioMixer>(sampleRate_, channels_);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Debug::log("Audio: " + std::to_string(sampleRate_) + " Hz, " + std::to_string(channels_) +
               " channels through " + (driver ? driver : "an unknown driver"));
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    // Closing waits for the audio thread to leave the callback, so nothing mixes afterwards.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::update(const World& world) {
    if (!isOpen()) return;
    std::lock_guard lock(mutex_);
    mixer_->update(world);
}

void AudioDevice::fill(float* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    mixer_->mix(out, frames);
    framesFilled_ += frames;
}

std::uint64_t AudioDevice::framesFilled() const {
    std::lock_guard lock(mutex_);
    return framesFilled_;
}

void AudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<AudioDevice*>(self);
    const std::size_t frames =
        static_cast<std::size_t>(bytes) / (sizeof(float) * static_cast<std::size_t>(device.channels_));
    device.fill(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform
