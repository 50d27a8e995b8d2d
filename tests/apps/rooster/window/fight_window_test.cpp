// A fight in the window, played with the keys: Control crouches where it is seen, and a kick
// at the enemy that walked up flashes where it lands, sounds, and shortens the enemy's health
// bar on the screen.
#include "game/arena/fight_damage.hpp"
#include "game/arena/hit_effect.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "game/state/static_variables.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/prefs.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

// Opens the arena at level 3 and measures what is drawn by comparing a picture with the object
// shown against one with it hidden.
class FightWindowTest : public RoosterWindowTest {
  protected:
    void SetUp() override {
        RoosterWindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        // The stored rooster and the level are set before the scene opens, so they are in place
        // when its objects start.
        platform::Prefs::setString("UAERooster", "UAERooster");
        game::StaticVariables::LevelCounter = 3;
        open("Gameplayfighting");
        shoot();
        closeAdvert();
    }

    // The screen rows (from the bottom) where an object is drawn: those that change when it
    // is hidden, the world standing still meanwhile.
    std::pair<int, int> drawnRows(const std::string& name) {
        const auto [shown, hidden] = shownAndHidden(name);
        // If nothing is drawn these stay as they are: at height 300 the result is {300, -1}, a
        // difference of -301, which fails the callers' checks on the extent.
        int low = height, high = -1;
        for (int y = 0; y < height; ++y) {
            const float row = static_cast<float>(y);
            // A row with a single changed pixel is taken as stray and does not stretch the range.
            if (changed(shown, hidden, {0.0f, row, static_cast<float>(width), 1.0f}) < 2) continue;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return {low, high};
    }
    // Counts the columns of the bar's rectangle in which more than half the pixels change: with a
    // height of 10, 6 changed pixels count and 5 do not.
    int drawnWidth(const std::string& bar) {
        const platform::Rect r = rectOf(bar);
        const auto [shown, hidden] = shownAndHidden(bar);
        int columns = 0;
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            if (changed(shown, hidden, {static_cast<float>(x), r.y, 1.0f, r.height}) * 2 > r.height)
                ++columns;
        return columns;
    }
};

}  // namespace

TEST_F(FightWindowTest, ControlHeldTheRoosterIsDrawnCrouching) {
    const auto standing = drawnRows("PlayerRooster/Body");
    ASSERT_GT(standing.second, standing.first) << "the rooster is not drawn";
    pushKey(SDL_KEYDOWN, SDLK_LCTRL);
    for (int i = 0; i < 20; ++i) shoot();
    // Measured while Control is still down. A standing extent of 100 rows allows at most 80 here.
    const auto crouching = drawnRows("PlayerRooster/Body");
    pushKey(SDL_KEYUP, SDLK_LCTRL);
    // Lower by a fifth of its height at least.
    EXPECT_LE(crouching.second - crouching.first, (standing.second - standing.first) * 4 / 5)
        << "the top of the rooster is hardly lower";
    // The extent alone would also shrink if the rooster were cut off from below, so its lowest row
    // must stay within 3 rows.
    EXPECT_NEAR(crouching.first, standing.first, 3) << "the feet stay on the ground";
}

TEST_F(FightWindowTest, AKickAtTheEnemyThatWalkedUpShortensItsBarOnTheScreen) {
    platform::GameObject& enemy = object("EnemyRooster");
    platform::GameObject& player = object("PlayerRooster");
    for (int i = 0; i < 240; ++i) {
        if (platform::Vector3::distance(enemy.transform().position(),
                                        player.transform().position()) <= 2.3f)
            break;
        shoot();
    }
    // The loop also ends after 240 frames, so the distance is checked again before the kick.
    ASSERT_LE(platform::Vector3::distance(enemy.transform().position(),
                                          player.transform().position()),
              2.3f)
        << "the enemy did not come to the rooster";
    // Taken before the kick, as the reference for the shortened bar.
    const int full = drawnWidth("EnemyHealthFill");
    auto* thud = object("Hitclip2forenemy").getComponent<platform::AudioSource>();
    ASSERT_NE(thud, nullptr);
    // Plays are compared as a difference, so earlier sounds do not matter.
    const int thudsBefore = thud->count(platform::AudioEvent::Kind::Play);
    pushKey(SDL_KEYDOWN, SDLK_k);
    shoot();
    pushKey(SDL_KEYUP, SDLK_k);
    game::HitEffect* flash = nullptr;
    for (int i = 0; i < 30 && !flash; ++i) {
        shoot();
        // Looks again after each frame and stops at the first effect found, so the effect is
        // measured early in its life.
        flash = world().findObjectOfType<game::HitEffect>();
    }
    ASSERT_NE(flash, nullptr) << "no hit effect where the kick landed";
    EXPECT_EQ(thud->count(platform::AudioEvent::Kind::Play), thudsBefore + 1);
    EXPECT_EQ(thud->clip()->name(), "Hit");
    shoot();  // grown a little
    const auto rows = drawnRows(flash->gameObject().name());
    EXPECT_GE(rows.second - rows.first, 10) << "the hit effect is not seen";
    for (int i = 0; i < 30; ++i) shoot();
    // Searched anew by type, because the pointer found earlier may no longer be valid once the
    // effect has gone.
    EXPECT_FALSE(world().findObjectOfType<game::HitEffect>()) << "the hit effect stays";
    EXPECT_FLOAT_EQ(game::FightDamage::health(enemy), 0.9f);
    const int after = drawnWidth("EnemyHealthFill");
    // With a full bar of 100 columns, 88 to 92 pass.
    EXPECT_NEAR(static_cast<float>(after), 0.9f * static_cast<float>(full), 2.0f);
}
