#pragma once

#include <string>

#include "platform/window/screenshot.hpp"

struct SDL_Window;

namespace platform {

// A desktop window with an OpenGL 3.3 core context. Each frame is drawn into an offscreen
// picture of the window's size and then shown, so the last frame can still be read back
// after it was shown (screenshots).
class Window {
  public:
    // A window that could not be made (no display, no OpenGL 3.3) is logged; isOpen() is
    // then false.
    Window(const std::string& title, int width, int height, bool visible);

    // Whether SDL, for want of a display, would only draw where nobody sees it: it falls back
    // to a driver that shows nothing ("offscreen", "dummy"), not asked for by name in
    // SDL_VIDEODRIVER (tests ask for it). True with why ("no display: ..."); such a Window
    // does not open.
    static bool drawsOffScreenOnly(std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isOpen() const { return context_ != nullptr; }
    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }

    // Drawable size in pixels, and the window's size in the units of mouse events.
    int width() const { return width_; }
    int height() const { return height_; }
    // Full screen on the desktop's own mode, or back in a window.
    void setFullscreen(bool on);
    void setPointSize(int width, int height);
    int pointWidth() const;
    int pointHeight() const;

    // Binds the offscreen picture (resized to the window) for drawing.
    void beginFrame();
    // Shows the picture in the window.
    void present();
    // The last picture drawn.
    Screenshot readPixels() const;

    void setVSync(bool on);

  private:
    void resizeTarget();
    void releaseTarget();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
};

}  // namespace platform
