// A change of screen as the player sees it: the old screen as it was left, then the new one
// once it has run its first frame (set up, its panels shown or hidden), never a picture of
// the new scene before that; the city fades in from black.
#include <string>
#include <utility>

#include "game/city/main_script.hpp"
#include "game/state/stored_keys.hpp"
#include "platform/prefs/prefs.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class ScreenChangeTest : public RoosterWindowTest {
  protected:
    // The full-screen advert's panel colour along the picture's left, right and bottom edges.
    static bool coveredByAdvert(const platform::Screenshot& shot) {
        const platform::Color want = platform::AdvertPanel::kPanelColor;
        for (const auto& [x, y] : {std::pair{4, shot.height / 2}, std::pair{shot.width - 4, shot.height / 2},
                                  std::pair{shot.width / 2, shot.height - 4}}) {
            const platform::Color c = shot.pixel(x, y);
            if (std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) > 0.03f)
                return false;
        }
        return true;
    }
};

}  // namespace

// The level's clock runs out during a frame, and the level end opens with an interstitial:
// the picture of that frame is the city as it was left, and every one after it is the level
// end under the advert, never the level end before it was set up.
TEST_F(ScreenChangeTest, TheLevelEndIsFirstDrawnUnderItsInterstitial) {
    open("Gameplay");
    waitUntilDrawn("ObjectivePanel", 4.0);
    click("ObjectiveOk");
    game::MainScript::targetTime = 1.0f;  // the level's clock a second from its end
    platform::Screenshot before;
    platform::Screenshot change = shoot();
    for (int frames = 0; scene() == "Gameplay" && frames < 20 * 60; ++frames) {
        before = change;
        change = shoot();
    }
    ASSERT_EQ(scene(), "GameOver");
    // The player stands still: the city's last picture is the one before it, but for the clock.
    EXPECT_LT(changed(before, change), before.width * before.height / 50)
        << "the frame of the change is not the city's";
    for (int frame = 0; frame < 3; ++frame) {
        const platform::Screenshot shot = shoot();
        ASSERT_TRUE(advert()) << "frame " << frame;
        EXPECT_TRUE(coveredByAdvert(shot)) << "frame " << frame << " of the level end";
    }
}

// The city opens under its black cover, which fades out: the first picture is black, later
// ones brighten until the objective panel shows in its own colour.
TEST_F(ScreenChangeTest, TheCityFadesInFromBlack) {
    platform::Prefs::setInt(std::string(game::StoredKeys::TimesUp), game::StoredKeys::LevelLost);
    open("GameOver");
    closeAdvert();
    waitUntilDrawn("RestartButton", 4.0);
    click("RestartButton");
    const platform::Screenshot first = scene() == "Gameplay" ? window->capture() : shoot();
    ASSERT_EQ(scene(), "Gameplay");
    EXPECT_LE(colours(first), 12u) << "the city's first picture is not under its black cover";
    waitUntilDrawn("ObjectivePanel", 4.0);
    EXPECT_GT(colours(shoot()), 30u);
}
