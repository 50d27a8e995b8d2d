/*
 * Opens an SDL window with an OpenGL 3.3 core context and gives the program a framebuffer of its
 * own to draw into, which is then copied to the screen or read back as a picture. A frame runs
 * beginFrame, drawing, then present; readPixels can follow, since it reads that framebuffer and
 * not the window. The constructor stops at the first step that fails, logs why and leaves the
 * later handles unset, and the destructor releases only what was made. The framebuffer follows the
 * window's size in pixels and is rebuilt by resizeTarget when that changes.
 */
#include "platform/window/window.hpp"

#include <SDL.h>

#include "platform/core/debug.hpp"
#include "platform/window/gl.hpp"

namespace platform {

namespace {

// With SDL's video started: nothing, or why what it found is no display.
std::string offScreenProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A driver asked for by name in the environment is a choice and not a problem; the comparison
    // ignores case.
    if (asked && SDL_strcasecmp(asked, name.c_str()) == 0) return {};
    return "no display: SDL found only its \"" + name +
           "\" video driver, which shows nothing (is DISPLAY set? SDL_VIDEODRIVER=" + name +
           " draws off-screen on purpose)";
}

// An X server may reset a connection made as another one closes (Xvfb does, now and then,
// when windows open and close in quick succession); SDL then falls back to a driver that
// shows nothing. Such a refusal passes: with a display named, ask again a few times.
int startVideo() {
    constexpr int kAttempts = 8;
    for (int attempt = 1;; ++attempt) {
        if (const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO); failed != 0) return failed;
        // Returns zero on the last attempt even if the driver still shows nothing, so callers ask
        // offScreenProblem again. Without DISPLAY there is nothing to wait for and the first
        // result stands. Success leaves one hold on SDL's video, which the caller must release.
        if (attempt == kAttempts || !SDL_getenv("DISPLAY") || offScreenProblem().empty()) return 0;
        // SDL counts its starts, so this one has to be given back before the next attempt can
        // choose a driver anew.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

}  // namespace

bool Window::drawsOffScreenOnly(std::string& why) {
    // SDL that cannot start its video at all is left to the Window, which says why.
    if (startVideo() != 0) return false;
    // Asked before the video is shut down, because SDL names a driver only while it runs.
    why = offScreenProblem();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return !why.empty();
}

Window::Window(const std::string& title, int width, int height, bool visible) {
    if (startVideo() != 0) {
        Debug::logError(std::string("Window: no video display (") + SDL_GetError() + ")");
        return;
    }
    // Set before the checks that may return early, so that the destructor gives the video back in
    // those cases too.
    ownsVideo_ = true;
    if (const std::string problem = offScreenProblem(); !problem.empty()) {
        Debug::logError("Window: " + problem);
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the size asked for in points:
    // 800 by 600 on a display scaled by two gives 1600 by 1200.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        Debug::logError(std::string("Window: it could not be made (") + SDL_GetError() + ")");
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Debug::logError(std::string("Window: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    setVSync(false);
    resizeTarget();
}

Window::~Window() {
    // The order matters: the framebuffer's objects need the context, the context needs the window,
    // and both need SDL's video.
    if (context_) {
        releaseTarget();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::setFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    resizeTarget();
}

void Window::setPointSize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
    resizeTarget();
}

// The width in SDL's window units, which on a scaled display differ from the pixels drawn; zero
// without a window.
int Window::pointWidth() const {
    int w = 0;
    int h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::pointHeight() const {
    int w = 0;
    int h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::setVSync(bool on) {
    // Software drivers may refuse; frames then simply are not paced.
    if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::resizeTarget() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // A window with no area keeps the target it had, since a framebuffer cannot have zero size.
    if (width_ <= 0 || height_ <= 0) return;
    // This makes calling it every frame cheap: the buffers are rebuilt only on a change of pixel
    // size.
    if (framebuffer_ && width_ == targetWidth_ && height_ == targetHeight_) return;
    releaseTarget();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::logError("Window: the offscreen picture could not be made");
    // Recorded even after a failed check, so the error is logged once for a size and not again
    // each frame.
    targetWidth_ = width_;
    targetHeight_ = height_;
}

void Window::releaseTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    // Clearing the names makes the next resizeTarget build a new target and a second release do
    // nothing.
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

void Window::beginFrame() {
    if (!isOpen()) return;
    // Checked each frame because the user or the desktop can resize the window at any time, also
    // some while after setFullscreen or setPointSize returned.
    resizeTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void Window::present() {
    if (!isOpen() || !framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination are the same size, so each pixel is copied one to one and nearest
    // filtering loses nothing.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    SDL_GL_SwapWindow(window_);
    // Binds the own framebuffer again, so that later drawing does not land in the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

Screenshot Window::readPixels() const {
    Screenshot shot;
    if (!isOpen() || !framebuffer_) return shot;
    shot.width = targetWidth_;
    shot.height = targetHeight_;
    shot.rgba.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) *
                     4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows are packed without padding to match the buffer's size. Under an alignment of 8, a row 3
    // pixels wide would take 16 bytes instead of 12 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    // OpenGL's rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(shot.width) * 4;
    // Swaps rows in pairs from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, while the
    // middle one stays.
    for (int y = 0; y < shot.height / 2; ++y) {
        auto* top = shot.rgba.data() + static_cast<std::size_t>(y) * row;
        auto* bottom = shot.rgba.data() + static_cast<std::size_t>(shot.height - 1 - y) * row;
        std::swap_ranges(top, top + row, bottom);
    }
    return shot;
}

}  // namespace platform
