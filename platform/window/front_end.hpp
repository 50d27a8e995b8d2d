#pragma once

#include <memory>

#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/window/front_end_options.hpp"
#include "platform/window/screenshot.hpp"

union SDL_Event;

namespace platform {

class AudioDevice;
class Button;
class SceneRenderer;
class UiRenderer;
class Window;
class WindowInput;
class World;

// Shows a world in a window: each frame takes the window's events (keyboard and mouse into
// the engine's input, presses on buttons), steps the world by one frame and draws its scene
// and interface. The world keeps its fixed frame step, so a run is the same with or without
// the window.
class FrontEnd {
  public:
    FrontEnd(World& world, FrontEndOptions options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // False when no window could be made (logged) or once it was closed.
    bool isOpen() const { return open_; }
    // One frame; false (and nothing done) once the window is closed.
    bool frame();
    // The last frame drawn.
    Screenshot capture() const;
    int framesDrawn() const { return framesDrawn_; }
    // The sound output; null when sound is off or there is no window.
    AudioDevice* audio() const { return audio_.get(); }

    // Runs options.frames frames (or until the window is closed) and saves the last one to
    // options.screenshot when set. Exit status: 0, or 1 when there was no window or the
    // screenshot could not be written.
    static int run(World& world, const FrontEndOptions& options);

  private:
    void handleEvents();
    void handleEvent(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event, bool down);
    Vector2 screenPoint(int x, int y) const;
    Vector2 screenSize() const;
    void draw();

    World& world_;
    FrontEndOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::shared_ptr<WindowInput> input_;
    std::unique_ptr<AudioDevice> audio_;
    Ref<Button> pressed_;  // where the left button went down
    bool imgui_ = false;
    bool open_ = false;
    int framesDrawn_ = 0;
};

}  // namespace platform
