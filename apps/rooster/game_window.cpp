#include "apps/rooster/game_window.hpp"

#include <chrono>
#include <thread>

#include "apps/rooster/game_session.hpp"

namespace rooster {

GameWindow::GameWindow(GameSession& session, platform::FrontEndOptions options)
    : session_(session), options_(std::move(options)) {
    frontEnd_ = std::make_unique<platform::FrontEnd>(session_.world(), options_);
}

bool GameWindow::isOpen() const { return frontEnd_->isOpen() && !session_.quitRequested(); }

bool GameWindow::frame() { return isOpen() && frontEnd_->frame(); }

int GameWindow::run() {
    // A run until the window is closed is played live: one frame for each frame step (1/60 s)
    // of the wall clock, whatever the display's rate. A run of a set number of frames goes as
    // fast as it draws.
    const bool live = options_.frames <= 0;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(session_.world().frameStep()));
    auto next = std::chrono::steady_clock::now();
    int drawn = 0;
    while (live || drawn < options_.frames) {
        if (!frame()) break;
        ++drawn;
        if (!live) continue;
        if (!isOpen()) break;
        next += step;
        const auto now = std::chrono::steady_clock::now();
        if (now < next)
            std::this_thread::sleep_until(next);
        else if (now - next > kMostBehind)
            next = now;  // after a stall, go on from now rather than race to catch up
    }
    return drawn;
}

}  // namespace rooster
