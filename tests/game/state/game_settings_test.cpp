/*
 * Checks that settings are kept as text in the preference store and reach the audio, display and
 * quality classes as soon as they are set. The first test reads the defaults and then odd stored
 * texts. The second sets the values, looks at both the store and the class-wide state, then resets
 * that state to see applyStored() rebuild it from the store.
 */
#include "game/state/game_settings.hpp"

#include <gtest/gtest.h>

#include "game/game_test.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/display_settings.hpp"
#include "platform/render/quality_settings.hpp"

using namespace game;
using namespace platform;

namespace {
class GameSettingsTest : public game_test::GameTest {};
}  // namespace

TEST_F(GameSettingsTest, AFreshStoreKeepsTheDefaultsAndStoredTextsAreReadWithinBounds) {
    EXPECT_EQ(GameSettings::music(), GameSettings::VolumeSteps);
    EXPECT_EQ(GameSettings::sound(), GameSettings::VolumeSteps);
    EXPECT_FALSE(GameSettings::fullscreen());
    EXPECT_EQ(GameSettings::windowSize(), -1);
    EXPECT_EQ(GameSettings::quality(), -1);
    struct Case {
        const char* stored;
        int music;
    };
    // Numbers out of range are clamped, so "25" reads as 10 and "-3" as 0. Text that is not wholly
    // a number, such as "5x" or "", reads as full volume instead of as its leading digits.
    for (const Case c : {Case{"7", 7}, Case{"0", 0}, Case{"25", 10}, Case{"-3", 0},
                         Case{"loud", 10}, Case{"5x", 10}, Case{"", 10}}) {
        Prefs::setString(GameSettings::MusicKey, c.stored);
        EXPECT_EQ(GameSettings::music(), c.music) << '"' << c.stored << '"';
    }
}

TEST_F(GameSettingsTest, EachSettingIsStoredUnderItsOwnKeyAndAppliedAtOnce) {
    GameSettings::setMusic(3);
    GameSettings::setSound(12);
    GameSettings::setWindowSize(1);
    GameSettings::setQuality(GameSettings::QualityHigh);
    GameSettings::setFullscreen(true);
    EXPECT_EQ(Prefs::getString(GameSettings::MusicKey), "3");
    // The 12 is clamped before it is written, so the store holds 10.
    EXPECT_EQ(Prefs::getString(GameSettings::SoundKey), "10");
    EXPECT_EQ(Prefs::getString(GameSettings::WindowSizeKey), "1");
    // Step 3 of 10 becomes a gain of 0.3.
    EXPECT_FLOAT_EQ(AudioListener::musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(DisplaySettings::width(), 1280);
    EXPECT_EQ(DisplaySettings::height(), 800);
    EXPECT_TRUE(DisplaySettings::fullscreen());
    EXPECT_EQ(QualitySettings::getQualityLevel(), GameSettings::QualityHigh);
    // The sizes go round.
    GameSettings::setWindowSize(GameSettings::windowSize() + 2);
    // Index 1 plus 2 is 3, which comes round to 0.
    EXPECT_EQ(GameSettings::windowSize(), 0);
    EXPECT_EQ(GameSettings::windowSizeText(0), "960 x 600");

    // A later start (class-wide state as new) takes them from the store.
    AudioListener::resetClassWide();
    DisplaySettings::resetClassWide();
    QualitySettings::resetClassWide();
    GameSettings::applyStored();
    EXPECT_FLOAT_EQ(AudioListener::musicVolume(), 0.3f);
    EXPECT_TRUE(DisplaySettings::fullscreen());
    // The width is 960, not the earlier 1280, because index 0 was the last one stored.
    EXPECT_EQ(DisplaySettings::width(), 960);
    EXPECT_EQ(QualitySettings::getQualityLevel(), GameSettings::QualityHigh);
}
