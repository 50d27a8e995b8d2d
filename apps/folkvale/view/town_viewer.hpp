#pragma once

#include <string>
#include <vector>

#include "apps/folkvale/camera_rig.hpp"
#include "apps/folkvale/speed_control.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/camera.hpp"
#include "platform/window/front_end_client.hpp"

namespace platform {
class World;
}  // namespace platform

namespace folkvale {

class Simulation;
struct ViewOptions;

// The town live in a window: a started run stepped at the chosen speed, the scene from a
// camera over the town (top-down or orbiting), the citizens as dots coloured by what they
// do, the run's progress figures in the top-left corner, the keys in a help panel, and the
// citizen last clicked in a panel on the right (its debug text, sensing flags and latest
// memory record) with a ring round it in the scene. S writes the statistics line to the
// debug log and shows it.
class TownViewer : public platform::FrontEndClient {
  public:
    // A rectangle of the window in ImGui's units: pixels from the top-left corner.
    struct Box {
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool empty() const { return width <= 0.0f || height <= 0.0f; }
    };

    static constexpr float kMargin = 8.0f;
    static constexpr float kDotRadius = 3.0f;
    static constexpr float kRingRadius = 9.0f;

    // run must have started; its world gets a "Main Camera" when its scene has none.
    TownViewer(Simulation& run, int width, int height);

    // Shows the started run in a window until it is closed (or options.frames are drawn,
    // the last saved to options.screenshot), then finishes the run, writing its report.
    // CommandLine's exit statuses; why in error when not 0.
    static int run(Simulation& run, const ViewOptions& options, std::string& error);

    int stepsThisFrame() override;
    void afterStep() override;
    void drawInterface(const platform::Vector2& screenSize) override;
    void keyPressed(platform::KeyCode key) override;
    void sceneClicked(const platform::Vector2& point) override;
    void sceneDragged(int button, const platform::Vector2& delta) override;
    void sceneWheel(float steps) override;

    SpeedControl& speed() { return speed_; }
    CameraRig& rig() { return rig_; }
    crowd::GajoCitizen* selected() const { return selected_.get(); }
    void select(crowd::GajoCitizen* citizen) { selected_ = citizen; }
    // The statistics line last written with S; empty before.
    const std::string& statisticsLine() const { return statisticsLine_; }
    void writeStatistics();

    // Where the last frame drew its panels; empty when one was not drawn.
    const Box& progressBox() const { return progressBox_; }
    const Box& citizenBox() const { return citizenBox_; }
    const Box& helpBox() const { return helpBox_; }

  private:
    void frameTown(int width, int height);
    void seeTheWholeTown(platform::Camera& camera);
    void drawPeople(const platform::Vector2& screenSize);
    void drawProgress();
    void drawHelp(const platform::Vector2& screenSize);
    void drawCitizen(const platform::Vector2& screenSize);

    Simulation& run_;
    platform::World& world_;
    platform::Ref<platform::Camera> camera_;
    SpeedControl speed_;
    CameraRig rig_;
    platform::Ref<crowd::GajoCitizen> selected_;
    std::string statisticsLine_;
    platform::Vector2 screenSize_;  // as of the last frame drawn
    bool showHelp_ = true;
    Box progressBox_;
    Box citizenBox_;
    Box helpBox_;
};

}  // namespace folkvale
