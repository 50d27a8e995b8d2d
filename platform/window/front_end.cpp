/*
 * Drives a world from an SDL window: events become engine input, button clicks and client calls,
 * then the world steps and its scene is drawn. Each frame() empties the event queue first, so the
 * steps after it see the newest input, and the last step draws from inside its callback. A mouse
 * press is offered to the advert panel first, then to the world's buttons, and only then to the
 * client. The press state kept between events decides whether a release counts as a click.
 */
#include "platform/window/front_end.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/debug.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/render/display_settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/window/advert_panel.hpp"
#include "platform/window/audio_device.hpp"
#include "platform/window/front_end_client.hpp"
#include "platform/window/label_renderer.hpp"
#include "platform/window/scene_renderer.hpp"
#include "platform/window/ui_renderer.hpp"
#include "platform/window/window.hpp"
#include "platform/window/window_input.hpp"

namespace platform {

// Builds in order of need: the window brings the OpenGL context that the renderers and the ImGui
// backend use. open_ turns true only at the very end, so an early return leaves isOpen() false and
// frame() doing nothing. The flags and null pointers tell the destructor how far this got.
FrontEnd::FrontEnd(World& world, FrontEndOptions options)
    : world_(world), options_(std::move(options)) {
    window_ =
        std::make_unique<Window>(options_.title, options_.width, options_.height, options_.visible);
    if (!window_->isOpen()) return;
    // Pace live runs to the display; fixed-length runs go as fast as they draw.
    window_->setVSync(options_.frames <= 0);
    scene_ = std::make_unique<SceneRenderer>();
    if (!scene_->ready()) return;
    ui_ = std::make_unique<UiRenderer>();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the interface is remembered between runs
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window_->handle(), window_->glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;

    input_ = std::make_shared<WindowInput>();
    // Game controllers: those plugged in now arrive as "added" events.
    controllersOn_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    world_.service<InputSystem>().setProvider(input_);
    adverts_ = std::make_unique<AdvertPanel>();
    if (options_.holdAdverts) adverts_->holdAdverts(world_);
    if (options_.sound) {
        audio_ = std::make_unique<AudioDevice>();
        audio_->update(world_);  // from here on, everything the sources do is heard
    }
    open_ = true;
}

// Undoes the constructor in an order that keeps the window, and so its OpenGL context, until last:
// the ImGui backend and the renderers still need it while they shut down.
FrontEnd::~FrontEnd() {
    for (SDL_GameController* pad : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
    if (controllersOn_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    audio_.reset();
    // Another provider may have been set since; only the one installed here is taken out.
    if (auto* system = world_.findService<InputSystem>(); system && system->provider() == input_)
        system->setProvider(nullptr);
    adverts_.reset();
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ui_.reset();
    scene_.reset();
    window_.reset();
}

// With 3 steps the loop runs two plain ones and the third draws through its callback; with 1 the
// loop does nothing; with 0 the picture is drawn without moving the world. Client hooks follow
// each step either way.
bool FrontEnd::frame() {
    if (!open_) return false;
    handleEvents();
    // The events just handled may have closed the window.
    if (!open_) return false;
    if (options_.holdAdverts) adverts_->holdAdverts(world_);
    const int steps = client_ ? client_->stepsThisFrame() : 1;
    for (int i = 0; i + 1 < steps; ++i) {
        world_.step();
        if (client_) client_->afterStep();
    }
    // The picture is taken before a scene load the last step asked for: the screen shows the
    // old scene as its last frame left it, then the new one once it has run a frame (started,
    // its cameras placed, its panels shown or hidden), never one in between.
    if (steps > 0)
        world_.step(world_.frameStep(), [this] {
            if (client_) client_->afterStep();
            present();
        });
    else
        present();
    ++framesDrawn_;
    return true;
}

void FrontEnd::present() {
    if (audio_) audio_->update(world_);
    applyDisplaySettings();
    draw();
}

Screenshot FrontEnd::capture() const { return window_ ? window_->readPixels() : Screenshot{}; }

// A closed window ends the loop early but still leaves a picture to save, since closing only
// clears open_ and the window itself lives until frontEnd is destroyed.
int FrontEnd::run(World& world, const FrontEndOptions& options) {
    FrontEnd frontEnd(world, options);
    if (!frontEnd.isOpen()) return 1;
    while (options.frames <= 0 || frontEnd.framesDrawn() < options.frames)
        if (!frontEnd.frame()) break;
    if (options.screenshot.empty()) return 0;
    return frontEnd.capture().savePng(options.screenshot) ? 0 : 1;
}

// Compares a change counter with the last one seen, so the window is touched only after the game
// asks for something. A size is applied only when windowed and when a positive width was set.
void FrontEnd::applyDisplaySettings() {
    if (!window_ || displayChanges_ == DisplaySettings::changes()) return;
    displayChanges_ = DisplaySettings::changes();
    if (!DisplaySettings::fullscreen() && DisplaySettings::width() > 0)
        window_->setPointSize(DisplaySettings::width(), DisplaySettings::height());
    window_->setFullscreen(DisplaySettings::fullscreen());
}

// The engine's input gets every press and release; the client hears only presses, and none while
// ImGui wants the keyboard, such as during typing in a text field.
void FrontEnd::pressKey(KeyCode key, bool down) {
    input_->setKey(key, down);
    if (client_ && down && !ImGui::GetIO().WantCaptureKeyboard) client_->keyPressed(key);
}

void FrontEnd::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void FrontEnd::handleEvent(const SDL_Event& event) {
    // ImGui sees each event before the front end does, whoever ends up acting on it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    switch (event.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) open_ = false;
            // Releases made while another window has the focus may not arrive here, so held keys
            // and scene drags are dropped now instead of sticking.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_->releaseAll();
                scenePress_ = {};
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) break;
            if (auto key = WindowInput::keyFromSdl(event.key.keysym.sym))
                pressKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Kept open until removed; SDL closes what is left at shutdown.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                controllers_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal SDL gives the joystick's instance id, while on adding it gives a device
            // index, hence the search by id. The erase invalidates the iterator, so the loop must
            // stop right after it.
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) ==
                    event.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    controllers_.erase(it);
                    input_->releaseAll();
                    break;
                }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Each event carries one axis, so stick_ remembers the other and both are sent
            // together. Full deflection of 32767 becomes 1.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = event.caxis.value / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = event.caxis.value / 32767.0f;
            input_->setStick(stick_.x, stick_.y);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = WindowInput::keyFromController(event.cbutton.button))
                pressKey(*key, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event);
            break;
        case SDL_MOUSEWHEEL:
            handleMouseWheel(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            handleMouseButton(event, true);
            break;
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event, false);
            break;
        default:
            break;
    }
}

// A click is a press and release of the left button over the same button.
void FrontEnd::handleMouseButton(const SDL_Event& event, bool down) {
    // SDL numbers the middle button before the right one; the engine and scenePress_ use 0 left, 1
    // right, 2 middle. Other buttons are ignored, which also keeps the index within the array.
    int index = -1;
    if (event.button.button == SDL_BUTTON_LEFT) index = 0;
    if (event.button.button == SDL_BUTTON_RIGHT) index = 1;
    if (event.button.button == SDL_BUTTON_MIDDLE) index = 2;
    if (index < 0) return;
    const Vector2 p = screenPoint(event.button.x, event.button.y);
    input_->setMousePosition({p.x, p.y, 0.0f});
    mousePoint_ = p;
    // A full-screen advert takes the press: nothing underneath sees it.
    if (adverts_->press(world_, screenSize(), p, index, down)) {
        // A button pressed before the advert came up must still be let go in the input, or it
        // would stay held. Clearing the press state keeps a click or drag begun underneath from
        // going on.
        if (!down) input_->setMouseButton(index, false);
        pressed_ = nullptr;
        scenePress_[static_cast<std::size_t>(index)] = false;
        return;
    }
    input_->setMouseButton(index, down);
    Button* target = UiRenderer::buttonAt(world_, screenSize(), p);
    const auto button = static_cast<std::size_t>(index);
    // Read before the next line overwrites it: on a release that line always stores false, yet the
    // click test below needs to know where the press began.
    const bool wasScenePress = scenePress_[button];
    scenePress_[button] = down && !target && !interfaceTakesMouse();
    if (index != 0) return;
    if (down) {
        pressed_ = target;
        pressPoint_ = p;
        return;
    }
    // Sliding off the button before letting go cancels the click, and so does pressing elsewhere
    // and releasing on it.
    if (target && pressed_ == target) target->click();
    pressed_ = nullptr;
    // A press that wandered off is a drag, not a click.
    constexpr float kClickSlack = 4.0f;
    // From a press at (100, 100), a release at (103, 102) is about 3.6 pixels away and clicks; one
    // at (103, 103) is about 4.2 away and does not.
    if (client_ && wasScenePress && !target && (p - pressPoint_).magnitude() <= kClickSlack)
        client_->sceneClicked(p);
}

void FrontEnd::handleMouseMotion(const SDL_Event& event) {
    const Vector2 p = screenPoint(event.motion.x, event.motion.y);
    input_->setMousePosition({p.x, p.y, 0.0f});
    const Vector2 delta = p - mousePoint_;
    mousePoint_ = p;
    if (!client_) return;
    // With two buttons held from scene presses, the client gets one call for each with the same
    // delta.
    for (std::size_t button = 0; button < scenePress_.size(); ++button)
        if (scenePress_[button]) client_->sceneDragged(static_cast<int>(button), delta);
}

void FrontEnd::handleMouseWheel(const SDL_Event& event) {
    // A purely sideways scroll has y 0 and is dropped.
    if (!client_ || interfaceTakesMouse() || event.wheel.y == 0) return;
    const float steps = static_cast<float>(event.wheel.y);
    // SDL reports a flipped direction when the system reverses scrolling; negating restores the
    // usual sign.
    client_->sceneWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
}

// Dear ImGui tells, as of the last frame drawn, whether the mouse is over one of its windows.
bool FrontEnd::interfaceTakesMouse() const { return imgui_ && ImGui::GetIO().WantCaptureMouse; }

Vector2 FrontEnd::screenSize() const {
    return {static_cast<float>(window_->width()), static_cast<float>(window_->height())};
}

// Mouse events count in window points from the top-left; the screen counts pixels from the
// bottom-left.
Vector2 FrontEnd::screenPoint(int x, int y) const {
    // Pixels per point, above 1 on high-density displays. With 960×600 points over 1920×1200
    // pixels both scales are 2, and point (0, 0) maps to (1, 1199): the half aims at the point's
    // centre. A zero point size falls back to 1 to avoid dividing by it.
    const float sx = window_->pointWidth() > 0
                         ? static_cast<float>(window_->width()) / window_->pointWidth()
                         : 1.0f;
    const float sy = window_->pointHeight() > 0
                         ? static_cast<float>(window_->height()) / window_->pointHeight()
                         : 1.0f;
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(window_->height()) - (static_cast<float>(y) + 0.5f) * sy};
}

// The backends' new-frame calls must precede ImGui::NewFrame, and all interface drawing must fall
// between that and ImGui::Render. The scene goes first so that the interface lands on top of it.
void FrontEnd::draw() {
    window_->beginFrame();
    scene_->render(world_, window_->width(), window_->height());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    LabelRenderer::draw(world_, screenSize());
    ui_->draw(world_, screenSize());
    if (client_) client_->drawInterface(screenSize());
    adverts_->draw(world_, screenSize());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    window_->present();
}

}  // namespace platform
