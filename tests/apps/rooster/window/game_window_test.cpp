// A live run in the window ends when the window is closed or the game quits.
#include "apps/rooster/game_window.hpp"

#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class GameWindowTest : public RoosterWindowTest {
  protected:
    // A window for a run until it is closed, in place of the fixture's.
    rooster::GameWindow& live() {
        window.reset();
        platform::FrontEndOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        options.frames = 0;
        window = std::make_unique<rooster::GameWindow>(*session, options);
        EXPECT_TRUE(window->isOpen());
        return *window;
    }
};

}  // namespace

TEST_F(GameWindowTest, ALiveRunEndsWhenTheWindowIsClosed) {
    open("Splash");
    rooster::GameWindow& game = live();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(game.run(), 0);
    EXPECT_FALSE(game.isOpen());
    EXPECT_EQ(world().time().frameCount, 0);
}

TEST_F(GameWindowTest, ALiveRunEndsWhenTheGameQuits) {
    open("Splash");
    shoot();  // the interface is laid out
    const platform::Rect quit = rectOf("QuitButton");
    rooster::GameWindow& game = live();
    const int x = static_cast<int>(quit.center().x);
    const int y = kHeight - 1 - static_cast<int>(quit.center().y);
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    EXPECT_EQ(game.run(), 1);  // the frame that took the click
    EXPECT_TRUE(session->quitRequested());
    EXPECT_FALSE(game.isOpen());
    EXPECT_FALSE(game.frame());
}
