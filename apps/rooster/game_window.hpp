#pragma once

#include <chrono>
#include <memory>

#include "platform/window/front_end.hpp"
#include "platform/window/front_end_options.hpp"
#include "platform/window/screenshot.hpp"

namespace rooster {

class GameSession;

// The game in a window: the front end draws the session's World and feeds the keyboard and
// mouse into its input; the World keeps its fixed frame step.
class GameWindow {
  public:
    GameWindow(GameSession& session, platform::FrontEndOptions options);

    // False when no window could be made (logged), once it was closed or the game quit.
    bool isOpen() const;
    // One frame; false (and nothing done) once the window is closed or the game quit.
    bool frame();
    // Frames until options.frames have been drawn (0: until the window is closed, paced to
    // the World's frame step in real time) or the game quits; the frames drawn.
    int run();
    platform::Screenshot capture() const { return frontEnd_->capture(); }
    platform::FrontEnd& frontEnd() { return *frontEnd_; }
    const platform::FrontEndOptions& options() const { return options_; }

  private:
    static constexpr std::chrono::milliseconds kMostBehind{250};

    GameSession& session_;
    platform::FrontEndOptions options_;
    std::unique_ptr<platform::FrontEnd> frontEnd_;
};

}  // namespace rooster
