#pragma once

#include <chrono>
#include <memory>

#include "platform/core/fixed_step_clock.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/front_end_client.hpp"
#include "platform/window/front_end_options.hpp"
#include "platform/window/screenshot.hpp"

namespace rooster {

class GameSession;

// The game in a window: the front end draws the session's World and feeds the keyboard and
// mouse into its input; the World keeps its fixed frame step. Played live, game time follows
// real time: each drawn frame takes as many steps as the time since the last one asks.
class GameWindow : private platform::FrontEndClient {
  public:
    GameWindow(GameSession& session, platform::FrontEndOptions options);

    // False when no window could be made (logged), once it was closed or the game quit.
    bool isOpen() const;
    // One frame; false (and nothing done) once the window is closed or the game quit.
    bool frame();
    // Frames until options.frames have been drawn, one World step each, or the game quits;
    // with options.frames 0, until the window is closed, stepping the World with real time.
    // The frames drawn.
    int run();
    platform::Screenshot capture() const { return frontEnd_->capture(); }
    platform::FrontEnd& frontEnd() { return *frontEnd_; }
    const platform::FrontEndOptions& options() const { return options_; }

  private:
    // After a stall the game skips on rather than racing through what it missed.
    static constexpr int kMostStepsAFrame = 15;

    int stepsThisFrame() override;

    GameSession& session_;
    platform::FrontEndOptions options_;
    std::unique_ptr<platform::FrontEnd> frontEnd_;
    bool live_ = false;
    platform::FixedStepClock clock_;
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace rooster
