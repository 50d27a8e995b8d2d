/*
 * Plays a looping hum from a world's audio source through an SDL audio device and checks the
 * samples that come out, then tries the same with sound switched off and with drivers that may
 * give no sound. The fixture writes the hum to a temporary assets folder and puts listener and
 * source on one camera object. Samples are pulled straight from the device with fill, and a frame
 * is run between a change to the source and the fill that should show it. Where the driver
 * matters, SDL_AUDIODRIVER is set before the device is built.
 */
#include "platform/window/audio_device.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/window/front_end.hpp"
#include "support/wav_bytes.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

// The test program runs with SDL's dummy audio driver: the device is real, nothing is heard.
class AudioDeviceTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // The root has to point at the temporary folder before the clip is loaded, because "Hum"
        // is looked up by name and not by path.
        Resources::setAssetsRoot(dir.path());
        // A steady hum of a tenth of a second, looped.
        dir.write("Audio/Hum.wav", testing_support::wavBytes(22050, 1, 16,
                                                             std::vector<int>(2205, 8000)));
        auto& camera = world.createGameObject("Main Camera");
        camera.addComponent<Camera>();
        camera.addComponent<AudioListener>();
        source = &camera.addComponent<AudioSource>();
        source->setClip(AudioClip::load("Hum"));
        source->setLoop(true);
    }

    // The hum's samples are 8000 out of 32768, about 0.24 of full scale, so a threshold of 0.1
    // hears it and passes over faint remains. One loud sample is enough.
    static bool sounding(const std::vector<float>& samples) {
        for (float v : samples)
            if (v > 0.1f) return true;
        return false;
    }

    testing_support::TempDir dir;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioDeviceTest, TheFrontEndPlaysTheWorldsSourcesThroughTheDevice) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
    FrontEndOptions options;
    options.width = 480;
    options.height = 300;
    options.visible = false;
    FrontEnd frontEnd(world, options);
    ASSERT_TRUE(frontEnd.isOpen());
    AudioDevice* device = frontEnd.audio();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->isOpen());
    EXPECT_GT(device->sampleRate(), 0);
    EXPECT_EQ(device->channels(), 2);
    EXPECT_TRUE(Debug::contains("Audio: " + std::to_string(device->sampleRate()) +
                                " Hz, 2 channels through dummy"));

    // Frames and a second audio thread of the test's own pulling samples meanwhile: the
    // mixer is shared only under the device's lock.
    std::atomic<bool> done{false};
    std::thread puller([&] {
        // Two floats a frame, left and right, while fill counts frames: 256 frames need 512
        // floats. The buffer belongs to the thread; the device and the flag are shared by
        // reference.
        std::vector<float> buffer(2 * 256);
        while (!done) device->fill(buffer.data(), 256);
    });
    source->play();
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(frontEnd.frame());
    source->playOneShot(AudioClip::load("Hum"));
    source->pause();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frontEnd.frame());
    source->unPause();
    ASSERT_TRUE(frontEnd.frame());
    // The flag must be set before the join, or the puller would loop for good and the join would
    // never return.
    done = true;
    puller.join();

    std::vector<float> buffer(2 * 512);
    device->fill(buffer.data(), 512);
    EXPECT_TRUE(sounding(buffer)) << "the looping hum is heard";
    source->stop();
    ASSERT_TRUE(frontEnd.frame());
    // The stop silences the hum; the one-shot plays out within its tenth of a second.
    std::vector<float> rest(2 * static_cast<std::size_t>(device->sampleRate() / 10 + 1));
    // At 44100 Hz, for instance, this drains 4411 frames, just over a tenth of a second, so that
    // the next fill starts after the one-shot's end.
    device->fill(rest.data(), rest.size() / 2);
    device->fill(buffer.data(), 512);
    EXPECT_FALSE(sounding(buffer));
    EXPECT_GT(device->framesFilled(), 512u);
    for (const auto& w : Debug::capturedTexts(LogLevel::Warning)) ADD_FAILURE() << w;
    EXPECT_TRUE(Debug::capturedTexts(LogLevel::Error).empty());
}

TEST_F(AudioDeviceTest, WithSoundOffTheFrontEndOpensNoDevice) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
    FrontEndOptions options;
    options.width = 480;
    options.height = 300;
    options.visible = false;
    options.sound = false;
    FrontEnd frontEnd(world, options);
    ASSERT_TRUE(frontEnd.isOpen());
    EXPECT_EQ(frontEnd.audio(), nullptr);
    EXPECT_TRUE(frontEnd.frame());
}

TEST_F(AudioDeviceTest, WithoutASoundDeviceOneWarningAndTheGameGoesOnSilent) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string kept = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        AudioDevice device;
        EXPECT_FALSE(device.isOpen());
        source->play();
        for (int i = 0; i < 3; ++i) {
            world.step();
            device.update(world);
        }
    }
    if (before)
        ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    const auto warnings = Debug::capturedTexts(LogLevel::Warning);
    // One warning in all, though the device was built without sound and then updated three times
    // with a source playing.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Audio: no sound"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("the game goes on silent"), std::string::npos) << warnings[0];
}

// ALSA, when it finds no sound card, writes each step of its search to the error stream;
// only the device's one warning may say that there is no sound.
TEST(AudioDeviceNoiseTest, NoSoundCardGivesOneWarningAndNothingOnTheErrorStream) {
    testing_support::TempDir dir;
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    const auto captured = dir.path() / "stderr.txt";
    // Text still buffered is flushed first, so that it goes to the real error stream and not into
    // the file. Descriptor 2 itself is redirected, which also catches what a C library writes.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    // Both results are copied out of the block, so the device is already destroyed when the stream
    // is put back, and noise from its closing is captured too.
    bool open = false;
    std::string problem;
    {
        AudioDevice device;
        open = device.isOpen();
        problem = device.problem();
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream in(captured);
    const std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    // A machine with a working card opens the device, and then there is no problem text to check.
    if (!open) {
        EXPECT_NE(problem.find("the game goes on silent"), std::string::npos) << problem;
    }
}
