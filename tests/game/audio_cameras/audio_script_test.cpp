/*
 * Checks how the game's sounds are set up, started and stopped, reading the result from the audio
 * sources: their settings, whether they play, and how many play and loop events they have counted.
 * Most tests use made-up clips of known length on a camera built by the fixture, so no sound file
 * matters to them. The last two go to the real assets, first through a scene that names its clips
 * and then through the files themselves. The sound switch is a static shared by the whole program,
 * so the tests that depend on it set it themselves.
 */
#include "game/audio_cameras/audio_script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "game/state/static_variables.hpp"
#include "game/game_test.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/pcm_sound.hpp"
#include "platform/core/resources.hpp"

using namespace game;
using namespace platform;

namespace {

class AudioScriptTest : public game_test::GameTest {
  protected:
    AudioScriptTest() {
        auto& camera = world.createGameObject("Main Camera");
        // The clips are handed over while the component is being configured, and its sources
        // already hold them when the constructor ends, before any frame has run.
        audio = &addConfigured<AudioScript>(camera, [](AudioScript& a) {
            a.bgMusic = std::make_shared<AudioClip>("Music", 30.0f);
            a.buttonClick = std::make_shared<AudioClip>("Click", 0.2f);
            a.horn = std::make_shared<AudioClip>("Horn", 1.5f);
            a.Roostercrow = std::make_shared<AudioClip>("Crow", 2.0f);
        });
    }

    AudioScript* audio = nullptr;
};

}  // namespace

TEST_F(AudioScriptTest, MakesOneSourcePerClipAtCreation) {
    struct Case {
        AudioSource* source;
        const char* clip;
        bool loop, playAwake;
        float volume;
    };
    // Only the music loops, starts by itself and plays at half volume; the other three wait to be
    // asked and play at full volume.
    const Case cases[] = {
        {audio->bgMusicAudioSource.get(), "Music", true, true, 0.5f},
        {audio->buttonClickSource.get(), "Click", false, false, 1.0f},
        {audio->HornClickSource.get(), "Horn", false, false, 1.0f},
        {audio->RoostercrowClickSource.get(), "Crow", false, false, 1.0f},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.source, nullptr) << c.clip;
        EXPECT_EQ(&c.source->gameObject(), &audio->gameObject());
        EXPECT_EQ(c.source->clip()->name(), c.clip);
        EXPECT_EQ(c.source->loop(), c.loop) << c.clip;
        EXPECT_EQ(c.source->playOnAwake(), c.playAwake) << c.clip;
        EXPECT_EQ(c.source->volume(), c.volume) << c.clip;
    }
    // Play on awake takes effect in a frame, so the music is checked only after one.
    world.step();
    EXPECT_TRUE(audio->bgMusicAudioSource->isPlaying());
    EXPECT_FALSE(audio->buttonClickSource->isPlaying());
    EXPECT_EQ(AudioScript::onMainCamera(world), audio);
}

TEST_F(AudioScriptTest, PlayingTheMusicAgainRestartsItFromTheBeginning) {
    world.runFor(1.0);
    audio->playMusic(AudioScript::PlayMusic);
    EXPECT_EQ(audio->bgMusicAudioSource->playbackTime(), 0.0f);
    world.runFor(0.5);
    audio->playMusic(AudioScript::PlayMusic);
    EXPECT_EQ(audio->bgMusicAudioSource->playbackTime(), 0.0f);
    // One play came from play on awake during the first second and two from the calls above, which
    // makes three; the call by name below adds the fourth.
    EXPECT_EQ(audio->bgMusicAudioSource->count(AudioEvent::Kind::Play), 3);
    world.runFor(0.5);
    ASSERT_TRUE(audio->callByName("playMusic", -1));  // as an animation event calls it
    EXPECT_EQ(audio->bgMusicAudioSource->count(AudioEvent::Kind::Play), 4);
}

TEST_F(AudioScriptTest, TheMusicCodesFollowTheSoundSwitch) {
    struct Case {
        bool soundsEnabled;
        std::int32_t code;
        bool playingAfter;
    };
    // With sounds on the music starts out playing, with sounds off it starts out stopped. Codes 0
    // and 7 stand for any other code and must leave it as it was.
    const Case cases[] = {
        {true, -1, true},   {false, -1, false},  // off: -1 does not start it
        {false, -2, false}, {true, -2, true},    // on: -2 does not stop it
        {true, 0, true},    {false, 7, false},
    };
    for (const Case& c : cases) {
        // Start from a known state: playing when sounds are on, stopped when off.
        StaticVariables::soundsEnabled = true;
        // The switch has to be on for this call, because -1 does not start the music while sounds
        // are off.
        audio->playMusic(-1);
        if (!c.soundsEnabled) audio->bgMusicAudioSource->stop();
        StaticVariables::soundsEnabled = c.soundsEnabled;
        audio->playMusic(c.code);
        EXPECT_EQ(audio->bgMusicAudioSource->isPlaying(), c.playingAfter)
            << "sounds " << c.soundsEnabled << ", code " << c.code;
    }
    // In the table the music is already stopped whenever sounds are off, so a -2 that really stops
    // it needs this separate run: start with sounds on, switch them off, then send the code.
    StaticVariables::soundsEnabled = true;
    audio->playMusic(-1);
    StaticVariables::soundsEnabled = false;
    audio->playMusic(-2);
    EXPECT_FALSE(audio->bgMusicAudioSource->isPlaying());
}

TEST_F(AudioScriptTest, ClicksOnlyWithSoundsOn) {
    audio->playButtonClickSound();
    EXPECT_TRUE(audio->buttonClickSource->isPlaying());
    // Without this stop the first click would still be playing and would hide whether the second
    // call started one.
    audio->buttonClickSource->stop();
    StaticVariables::soundsEnabled = false;
    audio->playButtonClickSound();
    EXPECT_FALSE(audio->buttonClickSource->isPlaying());
}

TEST_F(AudioScriptTest, TheHornLoopsUntilStoppedAndTheRoosterCrows) {
    world.step();
    audio->playHornClickSound();
    // The source was made without looping; starting the horn turns it on.
    EXPECT_TRUE(audio->HornClickSource->loop());
    world.runFor(4.0);
    EXPECT_TRUE(audio->HornClickSource->isPlaying());
    // The horn clip lasts 1.5 seconds, so in 4 seconds it wraps at 1.5 and at 3.0, and the next
    // wrap would come at 4.5.
    EXPECT_GE(audio->HornClickSource->count(AudioEvent::Kind::Loop), 2);
    audio->pStopHornClickSound();
    EXPECT_FALSE(audio->HornClickSource->isPlaying());
    audio->RoosterCrowOnWin();
    EXPECT_TRUE(audio->RoostercrowClickSource->isPlaying());
}

TEST_F(AudioScriptTest, ClipsComeFromTheSceneByName) {
    loadScene(R"({"objects": [{"name": "Main Camera", "components": [
        {"type": "AudioScript", "bgMusic": "BackgroundMusic", "buttonClick": "ButtonClick",
         "horn": "Horn", "Roostercrow": "RoosterCrow"}]}]})");
    // Looked up afresh, because the fixture's audio pointer belongs to the camera it built and not
    // to the one in this scene.
    AudioScript* a = AudioScript::onMainCamera(world);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->horn->name(), "Horn");
    EXPECT_EQ(a->HornClickSource->clip()->name(), "Horn");
    EXPECT_EQ(a->bgMusicAudioSource->clip()->name(), "BackgroundMusic");
    EXPECT_TRUE(Debug::capturedTexts(LogLevel::Error).empty());
}

TEST_F(AudioScriptTest, TheGamesClipsAreSmallSoundFilesOfTheLengthsTheGameReliesOn) {
    struct Case {
        const char* name;
        float length;
    };
    const Case cases[] = {
        {"BackgroundMusic", 8.0f}, {"ButtonClick", 0.2f}, {"Horn", 1.5f}, {"RoosterCrow", 2.0f}};
    std::uintmax_t bytes = 0;
    for (const Case& c : cases) {
        const auto file = Resources::assetsRoot() / "Audio" / (std::string(c.name) + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        bytes += std::filesystem::file_size(file);
        auto clip = AudioClip::load(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        // At 22050 samples a second, the tolerance of 0.0001 seconds is about two samples.
        EXPECT_NEAR(clip->length(), c.length, 1e-4f) << c.name;
        auto sound = Resources::load<PcmSound>(std::string("Audio/") + c.name);
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_EQ(sound->sampleRate(), 22050) << c.name;
        EXPECT_EQ(sound->channels(), 1) << c.name;
        // The peak is the largest sample of either sign, so a loud negative swing counts as much
        // as a positive one.
        float peak = 0.0f;
        for (float v : sound->samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f) << c.name << " is heard";
        EXPECT_LT(peak, 0.95f) << c.name << " leaves headroom";
    }
    // The four clips last 11.7 seconds together, about 258,000 mono samples. At two bytes each
    // that is some 516,000 bytes, under the limit of 716,800.
    EXPECT_LT(bytes, 700u * 1024u);
    EXPECT_TRUE(Debug::capturedTexts(LogLevel::Error).empty());
}
