// The settings panel as a player uses it: opened from the main menu by a click, its values
// changed by clicks, the window resized, and everything still so at the next start.
#include <SDL.h>

#include "game/state/game_settings.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/ui/text.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class RoosterSettingsTest : public RoosterWindowTest {
  protected:
    std::string text(const std::string& name) {
        return object(name).getComponent<platform::Text>()->text();
    }
};

}  // namespace

TEST_F(RoosterSettingsTest, TheMainMenusSettingsAreChangedByClicksAndKept) {
    open("Main");
    shoot();
    closeAdvert();
    click("SettingsButton");
    ASSERT_TRUE(object("MenuSettingsPanel").activeSelf());
    shoot();
    EXPECT_EQ(text("MenuMusicValue"), "100%");
    for (int i = 0; i < 3; ++i) click("MenuMusicDown");
    click("MenuSoundDown");
    click("MenuQualityLow");
    EXPECT_EQ(text("MenuMusicValue"), "70%");
    EXPECT_EQ(text("MenuSoundValue"), "90%");
    EXPECT_EQ(text("MenuQualityValue"), "Quality: Low");
    EXPECT_FLOAT_EQ(platform::AudioListener::musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.9f);
    EXPECT_EQ(platform::QualitySettings::getQualityLevel(), game::GameSettings::QualityLow);

    // The window takes the size chosen.
    click("MenuWindowSizeButton");
    shoot();
    EXPECT_EQ(text("MenuWindowSizeButton"), "Window: 960 x 600");
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 600);
    width = w;  // the screen the clicks aim at
    height = h;
    shoot();
    click("MenuSettingsOk");
    EXPECT_FALSE(object("MenuSettingsPanel").activeSelf());
    EXPECT_EQ(platform::Prefs::getString(game::GameSettings::MusicKey), "7");

    // The next scene opened applies what is stored.
    platform::AudioListener::resetClassWide();
    open("Gameplay");
    shoot();
    EXPECT_FLOAT_EQ(platform::AudioListener::musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.9f);
}
