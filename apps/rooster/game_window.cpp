#include "apps/rooster/game_window.hpp"

#include "apps/rooster/game_session.hpp"

namespace rooster {

GameWindow::GameWindow(GameSession& session, platform::FrontEndOptions options)
    : session_(session), options_(std::move(options)) {
    frontEnd_ = std::make_unique<platform::FrontEnd>(session_.world(), options_);
}

bool GameWindow::isOpen() const { return frontEnd_->isOpen() && !session_.quitRequested(); }

bool GameWindow::frame() { return isOpen() && frontEnd_->frame(); }

int GameWindow::run() {
    int drawn = 0;
    while (options_.frames <= 0 || drawn < options_.frames) {
        if (!frame()) break;
        ++drawn;
    }
    return drawn;
}

}  // namespace rooster
