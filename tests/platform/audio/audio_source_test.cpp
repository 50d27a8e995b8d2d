/*
 * Drives an AudioSource through a simulated world and checks what it reports, since no real sound
 * is needed to judge it. The fixture puts an AudioListener on "Main Camera" and writes small clip
 * files into a temporary assets folder; each test then loads clips by name, plays them and
 * advances the world's clock. The results are read from the source's state (playing, audible,
 * playback time) and from its event history, which records what happened in order. Later tests
 * cover how clips are loaded from JSON and WAV files and which messages are logged when that
 * fails.
 */
#include "platform/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "support/world_test.hpp"

using namespace platform;
using Kind = AudioEvent::Kind;

namespace {

class AudioTest : public testing_support::WorldTest {
protected:
    // The assets root must point at the temporary folder before a test loads a clip by its bare
    // name. Music and Click give a length, so the tests can work out when playback ends or wraps;
    // Crow gives none and shows the default.
    AudioTest() {
        Resources::setAssetsRoot(dir.path());
        dir.write("Audio/Music.json", R"({"length": 2.0})");
        dir.write("Audio/Click.json", R"({"length": 0.25})");
        dir.write("Audio/Crow.json", "{}");
        world.createGameObject("Main Camera").addComponent<AudioListener>();
    }

    // Each call adds one more AudioSource to the same camera object, so two sources can play side
    // by side. Play-on-awake is turned off by default, which leaves a source silent until the test
    // itself calls play().
    AudioSource& source(bool playOnAwake = false) {
        auto& s = world.find("Main Camera")->addComponent<AudioSource>();
        s.setPlayOnAwake(playOnAwake);
        return s;
    }

    // Reduces the history to its event kinds, so a test can compare the whole sequence at once,
    // including that nothing extra was recorded.
    std::vector<Kind> kinds(const AudioSource& s) const {
        std::vector<Kind> out;
        for (const auto& e : s.history()) out.push_back(e.kind);
        return out;
    }

    testing_support::TempDir dir;
};

// Builds a minimal 16-bit mono PCM WAV file filled with silence. Its length in seconds is
// dataBytes / byteRate.
std::string wav(std::uint32_t byteRate, std::uint32_t dataBytes) {
    auto u32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of
        // the machine: 16 becomes 10 00 00 00 in hex.
        for (int i = 0; i < 4; ++i)
            s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The explicit length of 4 is needed because the literals contain zero bytes, at which a plain
    // C string would end. The fields are format tag 1 (PCM), one channel, sample rate, byte rate,
    // 2 bytes per frame and 16 bits. The sample rate is half the byte rate because each sample
    // takes 2 bytes.
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + u32(byteRate / 2) + u32(byteRate) +
                      std::string("\x02\x00\x10\x00", 4);
    // The RIFF size counts everything after its own field: 4 for "WAVE", 24 for the fmt chunk with
    // its header and 8 for the data header make 36, plus the samples.
    return "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + fmt + "data" +
           u32(dataBytes) + std::string(dataBytes, '\0');
}

}  // namespace

TEST_F(AudioTest, ASourceRecordsPlayStopAndOneShotsInOrder) {
    auto& s = source();
    s.setClip(AudioClip::load("Music"));
    s.setVolume(0.5f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(s.isAudible());
    s.playOneShot(AudioClip::load("Click"), 0.5f);
    world.runFor(0.5);
    // The one-shot has not moved the playback position of the main clip. The tolerance leaves room
    // for time advancing in whole frames.
    EXPECT_NEAR(s.playbackTime(), 0.5f, 0.02f);
    s.play();  // again: from the start
    EXPECT_FLOAT_EQ(s.playbackTime(), 0.0f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // Restarting a playing source records a second Play with no Stop before it.
    EXPECT_EQ(kinds(s), (std::vector<Kind>{Kind::Play, Kind::OneShot, Kind::Play, Kind::Stop}));
    EXPECT_EQ(s.history()[0].clip, "Music");
    EXPECT_EQ(s.history()[1].clip, "Click");
    // A one-shot's recorded volume is its own scale times the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(s.history()[1].volume, 0.25f);
    EXPECT_NEAR(s.history()[2].time, 0.5, 0.02);
}

TEST_F(AudioTest, ALoopingSourcePlaysOnAndAPlainOneEndsWithItsClip) {
    auto& music = source();
    music.setClip(AudioClip::load("Music"));
    music.setLoop(true);
    auto& click = source();
    click.setClip(AudioClip::load("Click"));
    music.play();
    click.play();
    world.runFor(0.5);
    EXPECT_FALSE(click.isPlaying());
    // A clip that runs out, here after 0.25 s, is recorded as End; Stop is the event of a playback
    // that was cut off.
    EXPECT_EQ(kinds(click), (std::vector<Kind>{Kind::Play, Kind::End}));
    // Together with the 0.5 s above this makes 5.1 s of a 2 s clip: it wraps at 2 s and 4 s, hence
    // two Loop events, and stands 1.1 s into the third round.
    world.runFor(4.6);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.count(Kind::Loop), 2);
    EXPECT_NEAR(music.playbackTime(), 1.1f, 0.05f);
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeWhileTheGameIsPaused) {
    auto& music = source();
    music.setClip(AudioClip::load("Music"));
    music.play();
    world.time().timeScale = 0.0f;
    // Thirty steps are expected to add up to about 0.5 s of real time although the scaled game
    // time stands still.
    for (int i = 0; i < 30; ++i) world.step();
    EXPECT_NEAR(music.playbackTime(), 0.5f, 0.02f);
}

TEST_F(AudioTest, PlayOnAwakeStartsASceneSourceAndACodeMadeSourceOnItsFirstFrame) {
    registerComponentTypes();
    std::vector<std::string> errors;
    auto scene = SceneDescription::parse(R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "AudioListener"},
            {"type": "AudioSource", "clip": "Music", "loop": true, "volume": 0.5}]}]})",
                                         "scenes/Main.json", errors);
    ASSERT_TRUE(scene);
    world.sceneManager().load(*scene);
    // The scene text does not mention play-on-awake, yet the source is already playing after the
    // load, before any step.
    auto* fromScene = world.find("Main Camera")->getComponent<AudioSource>();
    EXPECT_TRUE(fromScene->isPlaying());
    EXPECT_TRUE(fromScene->loop());
    EXPECT_FLOAT_EQ(fromScene->volume(), 0.5f);

    // Made by code: clip and flags are set after it woke up.
    auto& made = world.find("Main Camera")->addComponent<AudioSource>();
    made.setClip(AudioClip::load("Music"));
    made.setPlayOnAwake(true);
    EXPECT_FALSE(made.isPlaying());
    // The start is put off to the first frame, so the clip and flag set after addComponent still
    // count.
    world.step();
    EXPECT_TRUE(made.isPlaying());
    EXPECT_EQ(made.count(Kind::Play), 1);
    world.runFrames(3);
    // Still one Play: the automatic start happens once, not on each frame.
    EXPECT_EQ(made.count(Kind::Play), 1);
}

TEST_F(AudioTest, NothingIsHeardWithoutAnEnabledListenerOrWithTheVolumeDown) {
    auto& s = source();
    s.setClip(AudioClip::load("Music"));
    s.setLoop(true);
    s.play();
    auto* listener = world.find("Main Camera")->getComponent<AudioListener>();
    listener->setEnabled(false);
    // Playing and audible are separate answers: without an enabled listener the source plays on
    // unheard, and it is audible again as soon as the listener returns.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(s.isAudible());
    listener->setEnabled(true);
    EXPECT_TRUE(s.isAudible());
    AudioListener::setVolume(0.0f);
    EXPECT_FALSE(s.isAudible());
    AudioListener::setVolume(2.0f);
    // The listener's volume is capped at 1. Having it up again also makes mute the only reason for
    // the silence checked next.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    s.setMute(true);
    EXPECT_FALSE(s.isAudible());
}

TEST_F(AudioTest, ADisabledSourceDoesNotPlayAndDisablingStopsIt) {
    auto& s = source();
    s.setClip(AudioClip::load("Music"));
    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Debug::contains("Can not play a disabled audio source"));
    // The refused play() leaves a message in the log but no event, and disabling recorded the
    // Stop.
    EXPECT_EQ(kinds(s), (std::vector<Kind>{Kind::Play, Kind::Stop}));
}

TEST_F(AudioTest, ClipsComeFromJsonOrWavFilesAndAMissingOneIsAWarning) {
    dir.write("Audio/Horn.wav", wav(88200, 132300));  // 1.5 s of 16-bit mono at 44.1 kHz
    // The RIFF and WAVE marks are in their places, but no chunk follows them, so the header check
    // passes and the chunk search fails.
    dir.write("Audio/Broken.wav", "RIFF....WAVEjunk");
    dir.write("Audio/Bad.json", "{\"length\": -1}");
    auto horn = AudioClip::load("Horn");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->name(), "Horn");
    EXPECT_NEAR(horn->length(), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(AudioClip::load("Crow")->length(), 1.0f);  // no length given
    EXPECT_EQ(AudioClip::load("Broken"), nullptr);
    EXPECT_TRUE(Debug::contains((dir.path() / "Audio/Broken.wav").string() +
                                ": has no usable \"fmt \" and \"data\" chunks"));
    // A negative length is not used; the clip still loads, with the same 1 s as one that gives no
    // length.
    EXPECT_FLOAT_EQ(AudioClip::load("Bad")->length(), 1.0f);
    EXPECT_EQ(AudioClip::load("Nothing"), nullptr);
    EXPECT_TRUE(Debug::contains("Audio clip \"Nothing\" not found in Audio (.json or .wav)"));

    auto& s = source();
    s.playOneShot(nullptr);
    // A null clip leaves no event; the message names the object so the caller can be found.
    EXPECT_TRUE(s.history().empty());
    EXPECT_TRUE(
        Debug::contains("PlayOneShot was called with a null audio clip on \"Main Camera\""));
}

TEST_F(AudioTest, ClipListsInSettingsKeepTheSlotOfAMissingClip) {
    SceneReader reader(world, "scenes/Gameplayfighting.json");
    auto clips = AudioClip::readList(nlohmann::json::parse(R"({"hit": ["Click", "Gone", "Crow"]})"),
                                     "hit", reader);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->name(), "Click");
    // The missing clip stays as a null entry, so "Crow" keeps index 2. Code that uses such a list
    // must therefore expect null in it.
    EXPECT_EQ(clips[1], nullptr);
    EXPECT_EQ(clips[2]->name(), "Crow");
    EXPECT_TRUE(
        Debug::contains("scenes/Gameplayfighting.json: (scene): \"hit\" names an audio clip that "
                        "cannot be found: \"Gone\""));
}

TEST_F(AudioTest, TheHistoryKeepsTheMostRecentEvents) {
    auto& s = source();
    s.setClip(AudioClip::load("Click"));
    // No time passes between these calls, but each play() is an event of its own, so five more
    // than the limit are made.
    for (std::size_t i = 0; i < AudioSource::historyLimit() + 5; ++i) s.play();
    EXPECT_EQ(s.history().size(), AudioSource::historyLimit());
}
