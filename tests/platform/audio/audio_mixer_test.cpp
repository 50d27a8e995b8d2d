/*
 * Checks the mixer by comparing its output with the samples of small WAV files written for each
 * test. Sources only record what they are told to do; mixer.update(world) takes that over into
 * voices, and mix() then renders frames from those voices. A test therefore changes a source,
 * calls update and looks at the next frames, and a change without an update is not yet heard. Most
 * tests never step the world, so the position in a clip comes from the frames mixed.
 */
#include "platform/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "support/wav_bytes.hpp"
#include "support/world_test.hpp"

using namespace platform;
using testing_support::ramp;
using testing_support::wavBytes;

namespace {

// At 1000 frames a second one frame is a millisecond, so Tone lasts 0.1 s and Blip 0.01 s.
constexpr int kRate = 1000;
// One step of a 16-bit sample as a float, which lets the tests compare whole numbers.
constexpr float kUnit = 1.0f / 32768.0f;

// Clips at the mixer's rate, so each output frame is one sample of the file:
//   Tone  100 frames, sample i = i units;  Blip  10 frames of 1000 units.
class AudioMixerTest : public testing_support::WorldTest {
protected:
    AudioMixerTest() {
        // The root is set before any clip is loaded, since source() and the tests name clips by
        // path below it.
        Resources::setAssetsRoot(dir.path());
        dir.write("Audio/Tone.wav", wavBytes(kRate, 1, 16, ramp(100, 1)));
        dir.write("Audio/Blip.wav", wavBytes(kRate, 1, 16, std::vector<int>(10, 1000)));
        dir.write("Audio/Silent.json", R"({"length": 1})");
        listener = &world.createGameObject("Main Camera").addComponent<AudioListener>();
        mixer.update(world);  // following from the start, as the front end does
    }

    AudioSource& source(const std::string& clip) {
        auto& s = world.createGameObject("Speaker").addComponent<AudioSource>();
        // Keeps the source quiet until a test starts it, so the first event is the test's own.
        s.setPlayOnAwake(false);
        s.setClip(AudioClip::load(clip));
        return s;
    }

    // The next frames in units of 1/32768, rounded.
    std::vector<int> next(std::size_t frames) {
        // Filled with 99 so that a frame the mixer leaves unwritten cannot pass for silence.
        std::vector<float> out(frames * static_cast<std::size_t>(mixer.channels()), 99.0f);
        mixer.mix(out.data(), frames);
        std::vector<int> units;
        for (float v : out) units.push_back(static_cast<int>(std::lround(v / kUnit)));
        return units;
    }
    // Tone's samples from..to (excluded), each times gain.
    static std::vector<int> tone(int from, int to, float gain = 1.0f) {
        std::vector<int> out;
        // Rounds as next() does. The gains used are 1, 0.5 and 0.25, which floats hold exactly, so
        // halves round alike on both sides: sample 5 at 0.5 is 2.5 and becomes 3.
        for (int i = from; i < to; ++i) out.push_back(static_cast<int>(std::lround(i * gain)));
        return out;
    }
    static std::vector<int> zeros(std::size_t n) { return std::vector<int>(n, 0); }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    testing_support::TempDir dir;
    AudioListener* listener = nullptr;
    AudioMixer mixer{kRate, 1};
};

}  // namespace

TEST_F(AudioMixerTest, APlayingSourceIsMixedSampleForSampleAtItsVolume) {
    struct Case {
        float volume, listenerVolume;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.5f, 0.5f}}) {
        AudioListener::setVolume(c.listenerVolume);
        auto& s = source("Tone");
        s.setVolume(c.volume);
        s.play();
        mixer.update(world);
        // The two volumes multiply: 0.5 and 0.5 give 0.25, so sample 40 is heard as 10.
        const float gain = c.volume * c.listenerVolume;
        EXPECT_EQ(next(60), tone(0, 60, gain)) << gain;
        // Of these 60 frames the clip fills 40, as 60 of its 100 are already played, and the other
        // 20 must be written as silence.
        EXPECT_EQ(next(60), join(tone(60, 100, gain), zeros(20))) << "it ends with its clip";
        EXPECT_EQ(mixer.voiceCount(), 0u);
        // Each case makes its own source, so this one is stopped to add nothing to the next.
        s.stop();
        mixer.update(world);
    }
}

TEST_F(AudioMixerTest, APausedSourceIsSilentAndGoesOnWhereItWas) {
    auto& s = source("Tone");
    s.play();
    mixer.update(world);
    EXPECT_EQ(next(30), tone(0, 30));
    s.pause();
    mixer.update(world);
    EXPECT_EQ(next(20), zeros(20));
    // A paused voice is kept with its position, which is why the sound goes on at sample 30 and
    // not at 50 or 0.
    EXPECT_EQ(mixer.voiceCount(), 1u);
    s.unPause();
    mixer.update(world);
    EXPECT_EQ(next(10), tone(30, 40));
    s.stop();
    mixer.update(world);
    EXPECT_EQ(next(10), zeros(10));
}

TEST_F(AudioMixerTest, AOneShotPlaysOverALoopAndTheLoopWrapsWithoutAGap) {
    auto& s = source("Tone");
    s.setLoop(true);
    s.play();
    mixer.update(world);
    EXPECT_EQ(next(95), tone(0, 95));
    s.playOneShot(AudioClip::load("Blip"), 0.5f);
    mixer.update(world);
    // The loop runs through 95 to 99 and straight on to 0 to 4. Blip at half volume adds 500 to
    // each of these ten frames, so the first is 595.
    std::vector<int> expected = join(tone(95, 100), tone(0, 5));
    for (int i = 0; i < 10; ++i) expected[static_cast<std::size_t>(i)] += 500;
    EXPECT_EQ(next(10), expected);
    // Blip's ten frames are used up, so the loop is heard alone again.
    EXPECT_EQ(next(5), tone(5, 10));
    EXPECT_EQ(mixer.voiceCount(), 1u) << "the one-shot is over, the loop goes on";
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioMixerTest, StopEndsTheClipWhileOneShotsPlayOutAndDisablingSilencesBoth) {
    auto& s = source("Tone");
    s.play();
    s.playOneShot(AudioClip::load("Blip"));
    mixer.update(world);
    // Tone's samples 0 and 1 lie on top of Blip's constant 1000.
    EXPECT_EQ(next(2), (std::vector<int>{1000, 1001}));
    s.stop();
    mixer.update(world);
    // With Tone stopped its 2, 3 and 4 are missing, while Blip plays on.
    EXPECT_EQ(next(3), (std::vector<int>{1000, 1000, 1000}));

    s.play();
    s.playOneShot(AudioClip::load("Blip"));
    mixer.update(world);
    // Unlike stop(), disabling also drops the one-shots, including what was left of the first
    // Blip.
    s.setEnabled(false);
    mixer.update(world);
    EXPECT_EQ(next(5), zeros(5));
    EXPECT_EQ(mixer.voiceCount(), 0u);

    // A source that is gone takes its sounds with it.
    auto& other = source("Tone");
    other.setLoop(true);
    other.play();
    mixer.update(world);
    // The reference other is dangling from here on; only the mixer is asked about it.
    world.destroyImmediate(other.gameObject());
    mixer.update(world);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(next(5), zeros(5));
}

TEST_F(AudioMixerTest, NothingIsHeardMutedOrWithoutAListenerButTheClipRunsOn) {
    enum class Off { Mute, NoListener, ListenerVolume, ListenerObject };
    for (Off off : {Off::Mute, Off::NoListener, Off::ListenerVolume, Off::ListenerObject}) {
        auto& s = source("Tone");
        s.play();
        mixer.update(world);
        EXPECT_EQ(next(10), tone(0, 10));
        if (off == Off::Mute) s.setMute(true);
        if (off == Off::NoListener) listener->setEnabled(false);
        if (off == Off::ListenerVolume) AudioListener::setVolume(0.0f);
        // Each way of silencing takes effect without stopping the source, so the voice has to keep
        // advancing unheard.
        if (off == Off::ListenerObject) listener->gameObject().setActive(false);
        mixer.update(world);
        EXPECT_FALSE(s.isAudible());
        EXPECT_EQ(next(10), zeros(10)) << static_cast<int>(off);
        // All four are undone whichever was used, so the next case starts audible.
        s.setMute(false);
        listener->setEnabled(true);
        listener->gameObject().setActive(true);
        AudioListener::setVolume(1.0f);
        mixer.update(world);
        // Ten frames were heard and ten passed in silence, so the sound returns at sample 20, not
        // at 10.
        EXPECT_EQ(next(10), tone(20, 30)) << static_cast<int>(off);
        s.stop();
        mixer.update(world);
    }
}

TEST_F(AudioMixerTest, EverythingASourceDidBetweenTwoUpdatesIsHeard) {
    auto& s = source("Tone");
    s.play();
    mixer.update(world);
    EXPECT_EQ(next(40), tone(0, 40));
    // Between two updates: a restart, a one-shot, the history cleared and a restart again:
    // what the history still holds is heard.
    s.play();
    s.playOneShot(AudioClip::load("Blip"));
    // This drops the first restart and the one-shot, so only the play() after it is left to
    // replay. Had Blip survived, the frames below would start at 1000 instead of 0.
    s.clearHistory();
    s.play();
    mixer.update(world);
    EXPECT_EQ(next(3), tone(0, 3)) << "the history was cleared: the restart still counts";

    s.playOneShot(AudioClip::load("Blip"));
    // The stop ends Tone but not the one-shot before it, so Blip's constant is heard without
    // Tone's rising samples.
    s.stop();
    mixer.update(world);
    EXPECT_EQ(next(2), (std::vector<int>{1000, 1000})) << "the one-shot before the stop";

    // Started and stopped between two updates: nothing to hear.
    next(10);
    // The ten frames mixed just before used up the eight that Blip still had, so anything heard
    // now would come from this play().
    s.play();
    s.stop();
    mixer.update(world);
    EXPECT_EQ(next(5), zeros(5));
}

TEST_F(AudioMixerTest, ASourceMadeBetweenTwoUpdatesIsHeardFromItsFirstEvent) {
    // Tone is only the source's clip and is never started. If it were heard, the second frame
    // would be 1001.
    auto& s = source("Tone");
    s.playOneShot(AudioClip::load("Blip"));
    mixer.update(world);
    EXPECT_EQ(next(2), (std::vector<int>{1000, 1000}));
}

TEST_F(AudioMixerTest, ASourceFirstSeenLateReplaysOnlyWhatItDidSinceTheLastUpdate) {
    auto& s = source("Tone");
    s.playOneShot(AudioClip::load("Blip"));
    s.gameObject().setActive(false);  // switched off before the mixer saw it
    // The steps put time between the one-shot, the update that finds the source switched off and
    // the later play(), so the mixer can tell old events from new ones.
    world.step();
    mixer.update(world);
    world.step();
    s.gameObject().setActive(true);
    s.play();
    mixer.update(world);
    // A replayed Blip would lift these frames to 1000 and more.
    EXPECT_EQ(next(3), tone(0, 3)) << "the old one-shot stays in the past";
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST_F(AudioMixerTest, TheFirstUpdateJoinsPlaybackWhereItStands) {
    auto& s = source("Tone");
    s.setLoop(true);
    s.play();
    s.playOneShot(AudioClip::load("Blip"));  // long over by now
    world.runFrames(3);                       // 0.05 s of playback
    // A second mixer that has followed nothing so far; the fixture's own has been updated since
    // its constructor.
    AudioMixer late(kRate, 1);
    late.update(world);
    float out = 0.0f;
    late.mix(&out, 1);
    // After 0.05 s at 1000 frames a second the loop stands near sample 50, whose value is 50. One
    // unit either way allows for rounding of the position.
    EXPECT_NEAR(out / kUnit, 50.0f, 1.0f);
    EXPECT_EQ(late.voiceCount(), 1u);
}

TEST_F(AudioMixerTest, ClipsAtOtherRatesAndStereoPlayForTheirLength) {
    // 0.05 s of a constant at 500 Hz, stereo, into a stereo mixer at 1000 Hz.
    dir.write("Audio/Low.wav", wavBytes(500, 2, 16, std::vector<int>(50, 2000)));
    // The file's 50 values are 25 stereo frames, which last 0.05 s at 500 Hz and so fill 50 frames
    // at 1000 Hz.
    AudioMixer stereo(kRate, 2);
    auto& s = source("Low");
    s.play();
    stereo.update(world);
    // The buffer holds two samples per frame, while mix() counts in frames.
    std::vector<float> out(2 * 60);
    stereo.mix(out.data(), 60);
    int sounding = 0;
    for (std::size_t f = 0; f < 60; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], out[2 * f + 1]);
        // The source sound is constant, so resampling must not change its value. The tolerance is
        // far below one unit, which is about 3e-5.
        if (std::abs(out[2 * f] - 2000 * kUnit) < 1e-6f) ++sounding;
    }
    EXPECT_EQ(sounding, 50);
}

TEST_F(AudioMixerTest, AClipWithoutSamplesIsSilentAndABadFileIsReportedOnce) {
    // Ten 16-bit samples take 20 bytes after a 44-byte header, so cutting the file at 50 bytes
    // leaves 6 of them.
    dir.write("Audio/Broken.wav", wavBytes(kRate, 1, 16, ramp(10, 1)).substr(0, 50));
    auto& quiet = source("Silent");
    quiet.setLoop(true);
    quiet.play();
    auto& broken = source("Broken");
    broken.setLoop(true);
    for (int i = 0; i < 5; ++i) {
        // Started again on every round, so a file that was reported at each attempt would give
        // five errors.
        broken.play();
        mixer.update(world);
        EXPECT_EQ(next(4), zeros(4));
    }
    EXPECT_EQ(Debug::capturedTexts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(Debug::contains((dir.path() / "Audio/Broken.wav").string() +
                                ": truncated: the \"data\" chunk declares 20 bytes but the file "
                                "holds 6"));
}

TEST_F(AudioMixerTest, ASourceKeepsOnlyItsLatestOneShots) {
    auto& s = source("Blip");
    // Four more than the limit, with no update in between, so they all reach the mixer together.
    // The source's own clip is never started and adds no voice.
    for (std::size_t i = 0; i < AudioMixer::oneShotLimit() + 4; ++i)
        s.playOneShot(AudioClip::load("Blip"), 0.01f);
    mixer.update(world);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::oneShotLimit());
}

TEST_F(AudioMixerTest, LoudSoundsAreClippedToTheRange) {
    // Two such sounds add up to 60000 units, about 1.83, which has to come out as 1.0.
    dir.write("Audio/Loud.wav", wavBytes(kRate, 1, 16, std::vector<int>(10, 30000)));
    auto& a = source("Loud");
    auto& b = source("Loud");
    a.play();
    b.play();
    mixer.update(world);
    std::vector<float> out(4);
    mixer.mix(out.data(), 4);
    for (float v : out) EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(AudioMixerTest, MusicIsHeardAtTheMusicVolumeAndTheRestAtTheSoundVolume) {
    AudioListener::setVolume(0.5f);
    AudioListener::setMusicVolume(0.25f);
    auto& music = source("Tone");
    music.setMusic(true);
    music.play();
    mixer.update(world);
    // Music takes its own volume in place of the general one: with both applied the gain would be
    // 0.125.
    EXPECT_EQ(next(10), tone(0, 10, 0.25f));
    // Taken over by the next update together with the start of the other source, which is then
    // heard alone.
    music.stop();
    auto& sound = source("Tone");
    sound.play();
    mixer.update(world);
    EXPECT_EQ(next(10), tone(0, 10, 0.5f));
    // Music at nothing silences only the music.
    AudioListener::setMusicVolume(0.0f);
    // Read without another update, since isAudible() is asked of the source and not of the mixer.
    EXPECT_FALSE(music.isAudible());
    EXPECT_TRUE(sound.isAudible());
}
