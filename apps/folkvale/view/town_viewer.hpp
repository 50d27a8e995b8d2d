#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/folkvale/camera_rig.hpp"
#include "platform/ui/rect.hpp"
#include "apps/folkvale/speed_control.hpp"
#include "apps/folkvale/town_view.hpp"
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

// The town live in a window: a started run stepped at the chosen speed, the scene (dressed
// as a town: TownDressing) from a camera over it (top-down or orbiting), the crowd drawn as
// people in the colours of what they do (CitizenLook; dots from far above) with the
// colours' legend bottom-right, the anchors named (no two names overlapping), the run's
// progress figures of the frame drawn in the top-left corner, the keys in a help panel, and
// the citizen last clicked in a panel top-right (what it senses, its decision engine and
// latest memory record, in words) with a ring round it in the scene. S writes the
// statistics line to the debug log and shows it.
class TownViewer : public platform::FrontEndClient {
  public:
    using Box = platform::Rect;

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

    // The camera as the options start it (its mode and zoom), and the citizen they choose.
    void startCamera(const ViewOptions& options);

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
    const Box& legendBox() const { return legendBox_; }
    // The corner's lines and the anchors' names as the last frame drew them.
    const std::vector<std::string>& progressLines() const { return progressLines_; }
    struct AnchorLabel {
        std::string text;
        Box box;  // empty when there was no room for it
    };
    const std::vector<AnchorLabel>& anchorLabels() const { return anchorLabels_; }
    // What the legend lists: every activity, with how many are doing it, then the workers.
    const std::vector<std::string>& legendLines() const { return legendLines_; }
    // How many people the last frame drew as dots (none when they are drawn as people).
    int dotsDrawn() const { return dotsDrawn_; }
    // The chosen citizen's panel lines the last frame showed (those under closed headers
    // are not shown).
    const std::vector<std::string>& citizenLines() const { return citizenLines_; }

  private:
    void frameTown(int width, int height);
    void seeTheWholeTown();
    void drawPeople(const platform::Vector2& screenSize, const TownView& view);
    void drawProgress();
    void drawHelp(const platform::Vector2& screenSize);
    void drawCitizen(const platform::Vector2& screenSize);
    void drawLegend(const platform::Vector2& screenSize, const TownView& view);
    void drawLabels(const platform::Vector2& screenSize, const TownView& view);
    void drawChosen(const platform::Vector2& screenSize);
    void afterFrame();
    std::optional<platform::Vector2> chosenOnScreen(const platform::Vector2& screenSize) const;

    Simulation& run_;
    platform::World& world_;
    platform::Ref<platform::Camera> camera_;
    SpeedControl speed_;
    CameraRig rig_;
    platform::Ref<crowd::GajoCitizen> selected_;
    std::string statisticsLine_;
    platform::Vector2 screenSize_;  // as of the last frame drawn
    bool showHelp_ = true;
    int stepsLeft_ = 0;  // of the frame being stepped
    std::optional<int> waitingFor_;  // the citizen to choose once it is there
    int dotsDrawn_ = 0;
    Box progressBox_;
    Box citizenBox_;
    Box helpBox_;
    Box legendBox_;
    std::vector<std::string> progressLines_;
    std::vector<std::string> legendLines_;
    std::vector<std::string> citizenLines_;
    const crowd::GajoCitizen* panelCitizen_ = nullptr;  // whose panel citizenContent_ measured
    float citizenContent_ = 0.0f;
    std::vector<AnchorLabel> anchorLabels_;
    TownView places_;  // the anchors, looked up once
};

}  // namespace folkvale
