/*
 * Checks how WAV bytes become playable samples: decoding to values between -1 and 1, refusing
 * formats that cannot be played, and converting to another rate and channel count. Most input is
 * built in memory with wavBytes and handed straight to decode, together with the name that error
 * messages should carry. One test goes through files and the Resources loader instead, to show
 * that a clip's length is available even where its samples are not.
 */
#include "platform/audio/pcm_sound.hpp"

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "support/wav_bytes.hpp"
#include "support/world_test.hpp"

using namespace platform;
using testing_support::wavBytes;

namespace {

class PcmSoundTest : public testing_support::WorldTest {
protected:
    PcmSoundTest() { Resources::setAssetsRoot(dir.path()); }
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(PcmSoundTest, ReadsEightAndSixteenBitMonoAndStereo) {
    // 16-bit samples are divided by 32768: 16384 gives 0.5 and -32768 gives exactly -1. The
    // largest value, 32767, falls just short of 1, so it is compared with a tolerance.
    auto mono = PcmSound::decode(wavBytes(8000, 1, 16, {0, 16384, -32768, 32767}), "a.wav");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->sampleRate(), 8000);
    EXPECT_EQ(mono->channels(), 1);
    ASSERT_EQ(mono->frames(), 4u);
    EXPECT_FLOAT_EQ(mono->sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono->sample(2, 0), -1.0f);
    EXPECT_NEAR(mono->sample(3, 0), 1.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(mono->length(), 4.0 / 8000.0);

    // 8-bit samples are unsigned around 128; stereo frames are left, right.
    auto stereo = PcmSound::decode(wavBytes(11025, 2, 8, {128, 192, 0, 255}), "b.wav");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    ASSERT_EQ(stereo->frames(), 2u);
    EXPECT_FLOAT_EQ(stereo->sample(0, 0), 0.0f);
    // The 8-bit scale is (value - 128) / 128, so 192 gives 64 / 128 = 0.5 and 0 gives -1.
    EXPECT_FLOAT_EQ(stereo->sample(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(stereo->sample(1, 0), -1.0f);
    EXPECT_TRUE(Debug::capturedTexts(LogLevel::Error).empty());
}

TEST_F(PcmSoundTest, ABadFileIsReportedWithItsNameAndWhatIsWrong) {
    // 100 samples of 2 bytes make 200 bytes of data behind a 44-byte header. Cutting 50 bytes off
    // the end leaves 150 of the declared 200, and keeping only the first 36 bytes drops the data
    // chunk together with its header.
    const std::string good = wavBytes(22050, 1, 16, testing_support::ramp(100, 3));
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 50),
         "truncated: the \"data\" chunk declares 200 bytes but the file holds 150"},
        {"not RIFF", "ID3\x03 this is an mp3 file, really", "is not a RIFF/WAVE file"},
        {"no data chunk", good.substr(0, 36), "has no usable \"fmt \" and \"data\" chunks"},
        {"24-bit", wavBytes(22050, 1, 24, {1, 2, 3}),
         "unsupported format (format tag 1, 24 bits, 1 channels, 22050 Hz): only 8- or 16-bit "
         "PCM, mono or stereo, can be played"},
        {"float", wavBytes(22050, 1, 32, {1, 2}, 3),
         "unsupported format (format tag 3, 32 bits, 1 channels, 22050 Hz): only 8- or 16-bit "
         "PCM, mono or stereo, can be played"},
        {"six channels", wavBytes(22050, 6, 16, {0, 0, 0, 0, 0, 0}),
         "unsupported format (format tag 1, 16 bits, 6 channels, 22050 Hz): only 8- or 16-bit "
         "PCM, mono or stereo, can be played"},
    };
    for (const Case& c : cases) {
        // Each case must find its own message; one left from an earlier case would otherwise
        // satisfy the check.
        Debug::clearCapture();
        EXPECT_FALSE(PcmSound::decode(c.bytes, "Audio/Bad.wav")) << c.what;
        // The whole logged line has to match, file name included; on failure the last captured
        // line is printed beside the case's label.
        EXPECT_TRUE(Debug::contains("Audio/Bad.wav: " + c.message))
            << c.what << ": " << (Debug::captured().empty() ? "" : Debug::captured().back().text);
    }
}

TEST_F(PcmSoundTest, AClipThatCannotBePlayedStillKnowsItsLength) {
    // Headless, only the header counts: a 24-bit file is a clip of its length, silent.
    dir.write("Audio/Deep.wav", wavBytes(1000, 1, 24, testing_support::ramp(500, 1)));
    auto clip = AudioClip::load("Deep");
    ASSERT_NE(clip, nullptr);
    // 500 samples at 1000 per second are 0.5 s, which the header gives without decoding the 24-bit
    // samples.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // The same file asked for as samples gives null, and the reason is logged with the full path.
    EXPECT_EQ(Resources::load<PcmSound>("Audio/Deep"), nullptr);
    EXPECT_TRUE(Debug::contains((dir.path() / "Audio/Deep.wav").string() +
                                ": unsupported format (format tag 1, 24 bits, 1 channels, 1000 "
                                "Hz): only 8- or 16-bit PCM, mono or stereo, can be played"));
    // A clip known by its length only has no samples, and that is no problem.
    dir.write("Audio/Quiet.json", R"({"length": 2})");
    // The error about the 24-bit file must go first, because the next check wants a completely
    // empty log.
    Debug::clearCapture();
    EXPECT_EQ(Resources::load<PcmSound>("Audio/Quiet"), nullptr);
    EXPECT_TRUE(Debug::captured().empty());
}

TEST_F(PcmSoundTest, ConvertingKeepsTheLengthAndTheShape) {
    // A ramp of 0.1 s at 22050 Hz.
    auto sound = PcmSound::decode(wavBytes(22050, 1, 16, testing_support::ramp(2205, 10)), "r.wav");
    ASSERT_TRUE(sound);
    struct Case {
        int rate;
        std::size_t frames;
    };
    // Frame counts are the target rate times 0.1 s. At 11025 Hz that is 1102.5, which comes out as
    // 1103, so the length may be off by up to one frame.
    for (const Case c : {Case{44100, 4410}, Case{48000, 4800}, Case{11025, 1103}, Case{22050, 2205}}) {
        // The source is mono, so asking for two channels must put the same value on both.
        const PcmSound out = sound->converted(c.rate, 2);
        EXPECT_EQ(out.frames(), c.frames) << c.rate;
        EXPECT_NEAR(out.length(), 0.1, 1.0 / c.rate) << c.rate;
        EXPECT_EQ(out.channels(), 2);
        // Still a ramp, on both channels: the value at a time is the source's at that time.
        for (std::size_t f = 0; f + 1 < c.frames; f += 97) {
            const double t = static_cast<double>(f) / c.rate;
            // The source rises by 10 per sample, so at time t it stands at t * 22050 * 10 / 32768.
            // Frame 97 at 44100 Hz lies at source position 48.5 and should read 485 / 32768, a
            // value between two source samples.
            EXPECT_NEAR(out.sample(f, 0), t * 22050.0 * 10.0 / 32768.0, 1e-4) << c.rate << " " << f;
            EXPECT_EQ(out.sample(f, 0), out.sample(f, 1));
        }
    }
    // Stereo to mono takes the mean of the two channels.
    auto stereo = PcmSound::decode(wavBytes(8000, 2, 16, {16384, 0, -16384, -16384}), "s.wav");
    ASSERT_TRUE(stereo);
    const PcmSound mono = stereo->converted(8000, 1);
    ASSERT_EQ(mono.frames(), 2u);
    // The first frame is (0.5 + 0) / 2 = 0.25, the second (-0.5 - 0.5) / 2 = -0.5. The rate is
    // unchanged, so both frames remain.
    EXPECT_FLOAT_EQ(mono.sample(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(mono.sample(1, 0), -0.5f);
}
