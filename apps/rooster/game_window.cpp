#include "apps/rooster/game_window.hpp"

#include <chrono>
#include <thread>

#include "apps/rooster/game_session.hpp"

namespace rooster {

GameWindow::GameWindow(GameSession& session, platform::FrontEndOptions options)
    : session_(session),
      options_(std::move(options)),
      clock_(session.world().frameStep(), kMostStepsAFrame) {
    frontEnd_ = std::make_unique<platform::FrontEnd>(session_.world(), options_);
}

int GameWindow::stepsThisFrame() {
    if (!live_) return 1;
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> passed = now - lastFrame_;
    lastFrame_ = now;
    return clock_.advance(passed.count());
}

bool GameWindow::isOpen() const { return frontEnd_->isOpen() && !session_.quitRequested(); }

bool GameWindow::frame() { return isOpen() && frontEnd_->frame(); }

int GameWindow::run() {
    // A run until the window is closed is played live: the World takes as many fixed steps
    // as the wall clock asks, so a slow display shows fewer frames of a game that runs at
    // its own speed. A run of a set number of frames takes one step a frame, as fast as it
    // draws, and repeats exactly.
    live_ = options_.frames <= 0;
    if (live_) {
        frontEnd_->setClient(this);
        // The first frame takes one step.
        lastFrame_ = std::chrono::steady_clock::now() -
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(session_.world().frameStep()));
    }
    int drawn = 0;
    while (live_ || drawn < options_.frames) {
        if (!frame()) break;
        ++drawn;
        if (!live_) continue;
        if (!isOpen()) break;
        // No frame before the next step is due: the same picture again would only cost.
        const double untilDue = session_.world().frameStep() - clock_.owed();
        std::this_thread::sleep_until(
            lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(untilDue)));
    }
    frontEnd_->setClient(nullptr);
    live_ = false;
    return drawn;
}

}  // namespace rooster
