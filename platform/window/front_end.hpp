#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/input/key_code.hpp"
#include "platform/window/front_end_options.hpp"
#include "platform/window/screenshot.hpp"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class AdvertPanel;
class AudioDevice;
class Button;
class FrontEndClient;
class SceneRenderer;
class UiRenderer;
class Window;
class WindowInput;
class World;

// Shows a world in a window: each frame takes the window's events (keyboard and mouse into
// the engine's input, presses on buttons), steps the world by one frame and draws its scene,
// the world-space labels, the interface and, over everything, a full-screen advert the
// scene's networks show (they hold it until the viewer closes or skips it). The world keeps
// its fixed frame step, so a run is the same with or without the window. A client, when
// set, decides how many world frames a drawn frame steps, draws over the scene and gets the
// keys and mouse the interface does not take.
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
    // Not owned; it must outlive its use here (null: none).
    void setClient(FrontEndClient* client) { client_ = client; }
    // What draws the scene; null when there is no window.
    const SceneRenderer* sceneRenderer() const { return scene_.get(); }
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
    void handleMouseMotion(const SDL_Event& event);
    void handleMouseWheel(const SDL_Event& event);
    bool interfaceTakesMouse() const;
    void draw();
    // Full screen and the window's size as the game last asked (DisplaySettings).
    void applyDisplaySettings();
    // A key down or up, from the keyboard or a controller's button.
    void pressKey(KeyCode key, bool down);

    World& world_;
    FrontEndOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<AdvertPanel> adverts_;
    std::shared_ptr<WindowInput> input_;
    std::unique_ptr<AudioDevice> audio_;
    Ref<Button> pressed_;  // where the left button went down
    FrontEndClient* client_ = nullptr;
    std::array<bool, 3> scenePress_{};  // each button's press was on the scene
    Vector2 pressPoint_;                // where the left button went down
    Vector2 mousePoint_;
    bool imgui_ = false;
    bool open_ = false;
    int framesDrawn_ = 0;
    int displayChanges_ = 0;
    std::vector<SDL_GameController*> controllers_;
    bool controllersOn_ = false;
    Vector2 stick_{0.0f, 0.0f};
};

}  // namespace platform
