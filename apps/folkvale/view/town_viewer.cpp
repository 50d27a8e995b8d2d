#include "apps/folkvale/view/town_viewer.hpp"

#include <imgui.h>

#include <algorithm>
#include <limits>

#include "apps/folkvale/citizen_picker.hpp"
#include "apps/folkvale/command_line.hpp"
#include "apps/folkvale/crowd_probe.hpp"
#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/snapshot_text.hpp"
#include "apps/folkvale/view_options.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/render/scene_lighting.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/window.hpp"

namespace folkvale {

using platform::KeyCode;
using platform::Vector2;
using platform::Vector3;

namespace {

// Citizens are picked and ringed at about their chest.
constexpr float kBodyHeight = 1.0f;
constexpr float kPanelAlpha = 0.94f;
constexpr ImGuiWindowFlags kFixedPanel =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;

// ImGui counts from the top-left; the screen from the bottom-left.
ImVec2 toImGui(const Vector2& screen, const Vector2& screenSize) {
    return {screen.x, screenSize.y - screen.y};
}

TownViewer::Box currentWindowBox() {
    const ImVec2 p = ImGui::GetWindowPos();
    const ImVec2 s = ImGui::GetWindowSize();
    return {p.x, p.y, s.x, s.y};
}

ImU32 activityColour(Activity a) {
    const auto& c = kActivityColours[static_cast<std::size_t>(a)];
    return IM_COL32(c[0], c[1], c[2], 255);
}

// Splits "a | b | c" into its parts.
std::vector<std::string> parts(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t bar = line.find(" | ", from);
        out.push_back(line.substr(from, bar - from));
        if (bar == std::string::npos) break;
        from = bar + 3;
    }
    return out;
}

}  // namespace

TownViewer::TownViewer(Simulation& run, int width, int height)
    : run_(run),
      world_(*run.world()),
      screenSize_(static_cast<float>(width), static_cast<float>(height)) {
    platform::Camera* camera = platform::Camera::main(world_);
    if (!camera) camera = &world_.createGameObject("Main Camera").addComponent<platform::Camera>();
    camera_ = camera;
    frameTown(width, height);
    rig_.apply(camera->transform());
    seeTheWholeTown(*camera);
}

// A game scene's camera and fog are made for a player in the street: from the rig's
// farthest view the whole town stays in sight and clear.
void TownViewer::seeTheWholeTown(platform::Camera& camera) {
    const float reach = rig_.distance() * 3.0f * 2.0f;
    camera.setFarClipPlane(std::max(camera.farClipPlane(), reach));
    for (platform::SceneLighting* lighting : world_.findObjectsOfType<platform::SceneLighting>()) {
        lighting->fogStart = std::max(lighting->fogStart, reach);
        lighting->fogEnd = std::max(lighting->fogEnd, reach * 1.5f);
    }
}

// The walkable ground's extent, seen whole from above.
void TownViewer::frameTown(int width, int height) {
    float xmin = std::numeric_limits<float>::max(), xmax = -xmin;
    float zmin = xmin, zmax = -xmin;
    float ground = 0.0f;
    for (const platform::NavMeshSource* source :
         world_.findObjectsOfType<platform::NavMeshSource>()) {
        if (source->kind() != platform::NavMeshSource::Kind::Walkable) continue;
        const platform::NavMeshBox box = source->box();
        for (const Vector3& corner : box.corners()) {
            xmin = std::min(xmin, corner.x);
            xmax = std::max(xmax, corner.x);
            zmin = std::min(zmin, corner.z);
            zmax = std::max(zmax, corner.z);
            ground = std::max(ground, corner.y);
        }
    }
    Vector3 centre;
    float half = 50.0f;
    if (xmin <= xmax) {
        centre = {(xmin + xmax) * 0.5f, ground, (zmin + zmax) * 0.5f};
        half = std::max(xmax - xmin, zmax - zmin) * 0.5f;
    }
    const platform::Camera& camera = *camera_;
    rig_.frame(centre, half, camera.fieldOfView(),
               static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
               static_cast<float>(height));
}

int TownViewer::stepsThisFrame() {
    if (platform::Camera* camera = camera_.get()) rig_.apply(camera->transform());
    const int wanted = speed_.stepsThisFrame();
    return run_.framesLeft(wanted);
}

void TownViewer::afterStep() { run_.afterFrame(); }

void TownViewer::keyPressed(KeyCode key) {
    if (speed_.handleKey(key) || rig_.handleKey(key)) return;
    if (key == KeyCode::S) writeStatistics();
    if (key == KeyCode::H) showHelp_ = !showHelp_;
    if (key == KeyCode::Escape) selected_ = nullptr;
}

void TownViewer::writeStatistics() { CrowdProbe::writeIndices(world_, &statisticsLine_); }

void TownViewer::sceneClicked(const Vector2& point) {
    const platform::Camera* camera = camera_.get();
    if (!camera) return;
    const auto ray = platform::CameraProjection::screenRay(*camera, point, screenSize_);
    std::vector<Vector3> points;
    std::vector<crowd::GajoCitizen*> citizens;
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        crowd::GajoCitizen* c = slot.get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        citizens.push_back(c);
        points.push_back(c->transform().position() + Vector3::up() * kBodyHeight);
    }
    const auto hit = CitizenPicker::nearest(ray.origin, ray.direction, points);
    selected_ = hit ? citizens[*hit] : nullptr;
}

void TownViewer::sceneDragged(int button, const Vector2& delta) { rig_.drag(button, delta); }

void TownViewer::sceneWheel(float steps) { rig_.zoom(steps); }

void TownViewer::drawInterface(const Vector2& screenSize) {
    screenSize_ = screenSize;
    progressBox_ = {};
    citizenBox_ = {};
    helpBox_ = {};
    drawPeople(screenSize);
    drawProgress();
    drawHelp(screenSize);
    drawCitizen(screenSize);
}

void TownViewer::drawPeople(const Vector2& screenSize) {
    const platform::Camera* camera = camera_.get();
    const PopulationProbe* probe = run_.probe();
    if (!camera || !probe) return;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const TownView::Person& person : probe->view().people) {
        const auto at = platform::CameraProjection::worldToScreen(
            *camera, person.position + Vector3::up() * kBodyHeight, screenSize);
        if (!at) continue;
        const ImVec2 p = toImGui({at->x, at->y}, screenSize);
        list.AddCircleFilled(p, kDotRadius + 1.0f, IM_COL32(20, 20, 20, 255));
        list.AddCircleFilled(p, kDotRadius, activityColour(person.activity));
    }
    const crowd::GajoCitizen* chosen = selected_.get();
    if (!chosen) return;
    const auto at = platform::CameraProjection::worldToScreen(
        *camera, chosen->transform().position() + Vector3::up() * kBodyHeight, screenSize);
    if (!at) return;
    const ImVec2 p = toImGui({at->x, at->y}, screenSize);
    list.AddCircle(p, kRingRadius, IM_COL32(255, 230, 0, 255), 24, 3.0f);
    const std::string name = chosen->gameObject().name();
    list.AddText({p.x + kRingRadius + 2.0f, p.y - kRingRadius - 12.0f},
                 IM_COL32(255, 255, 255, 255), name.c_str());
}

void TownViewer::drawProgress() {
    // The progress line's figures, three lines of them: time, the crowd, diversity and speed;
    // then the speed and the statistics line, if any.
    run_.refreshFigures();  // the frame's own figures, not the last sample's
    const std::vector<std::string> figures = parts(ProgressReporter::formatLine(run_.figures()));
    std::vector<std::string> lines;
    for (std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
        const std::size_t last = first == 0 ? 1 : first == 1 ? 4 : figures.size();
        std::string line;
        for (std::size_t i = first; i < std::min(last, figures.size()); ++i)
            line += (line.empty() ? "" : " | ") + figures[i];
        lines.push_back(line);
    }
    lines.push_back(run_.running() ? speed_.label() : "the run is over");
    const std::string statistics =
        statisticsLine_.empty() ? std::string() : "statistics: " + statisticsLine_;

    // Sized from this frame's text: left to itself the box fits the frame before, and cuts
    // off a line that has just grown.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float wrapAt = ImGui::GetFontSize() * 18.0f;
    ImVec2 content{0.0f, 0.0f};
    auto measure = [&content, &style](const ImVec2& size) {
        content.x = std::max(content.x, size.x);
        content.y += (content.y > 0.0f ? style.ItemSpacing.y : 0.0f) + size.y;
    };
    for (const std::string& line : lines) measure(ImGui::CalcTextSize(line.c_str()));
    if (!statistics.empty())
        measure(ImGui::CalcTextSize(statistics.c_str(), nullptr, false,
                                    wrapAt - style.WindowPadding.x));
    ImGui::SetNextWindowPos({kMargin, kMargin});
    ImGui::SetNextWindowContentSize(content);
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    ImGui::Begin("Progress", nullptr,
                 kFixedPanel | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
    for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str());
    if (!statistics.empty()) {
        ImGui::PushTextWrapPos(wrapAt);
        ImGui::TextUnformatted(statistics.c_str());
        ImGui::PopTextWrapPos();
    }
    progressBox_ = currentWindowBox();
    ImGui::End();
}

void TownViewer::drawHelp(const Vector2& screenSize) {
    if (!showHelp_) return;
    ImGui::SetNextWindowPos({kMargin, screenSize.y - kMargin}, ImGuiCond_Always, {0.0f, 1.0f});
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    ImGui::Begin("Keys", nullptr,
                 kFixedPanel | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::TextUnformatted("Space/P pause   N step   1-5 x1..x16");
    ImGui::TextUnformatted("C top-down/orbit   Z X, wheel zoom");
    ImGui::TextUnformatted("arrows, drag: turn or pan the view");
    ImGui::TextUnformatted("click: citizen  S: statistics  H: hide");
    helpBox_ = currentWindowBox();
    ImGui::End();
}

void TownViewer::drawCitizen(const Vector2& screenSize) {
    crowd::GajoCitizen* chosen = selected_.get();
    if (!chosen) return;
    const float width = std::min(360.0f, screenSize.x * 0.45f);
    ImGui::SetNextWindowPos({screenSize.x - kMargin, kMargin}, ImGuiCond_Always, {1.0f, 0.0f});
    ImGui::SetNextWindowSize({width, screenSize.y - 2.0f * kMargin});
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    const std::string title = "Citizen " + std::to_string(chosen->id) + " (" +
                              chosen->gameObject().name() + ")###Citizen";
    ImGui::Begin(title.c_str(), nullptr, kFixedPanel);
    crowd::BehaviorAI* behavior = chosen->behavior.get();
    ImGui::Text("state %s", SnapshotText::stateName(chosen->iEstado).c_str());
    if (behavior) {
        if (ImGui::CollapsingHeader("Sensors", ImGuiTreeNodeFlags_DefaultOpen))
            ImGui::TextWrapped("%s", behavior->showSensors().c_str());
        if (ImGui::CollapsingHeader("Snapshot", ImGuiTreeNodeFlags_DefaultOpen))
            for (const std::string& line : SnapshotText::lines(behavior->snapshot))
                ImGui::TextWrapped("%s", line.c_str());
        if (ImGui::CollapsingHeader("Debug", ImGuiTreeNodeFlags_DefaultOpen))
            ImGui::TextWrapped("%s", behavior->getDebugString().c_str());
    } else {
        ImGui::TextUnformatted("no decision engine");
    }
    citizenBox_ = currentWindowBox();
    ImGui::End();
}

int TownViewer::run(Simulation& run, const ViewOptions& options, std::string& error) {
    // Ours before the window's: SDL leaves a signal alone that has a handler already, so
    // Ctrl-C and SIGTERM end the run as they end simulate's, marked in the report.
    const platform::StopRequest stop;
    // Before the run starts, so nothing is written for a window nobody could see.
    if (platform::Window::drawsOffScreenOnly(error)) return CommandLine::kFailed;
    if (!run.start(error)) return CommandLine::kFailed;
    bool shown = false;
    bool saved = true;
    {
        platform::FrontEndOptions window;
        window.title = "Folkvale: " + options.run.sceneName();
        window.width = options.width;
        window.height = options.height;
        window.frames = options.frames;
        window.sound = false;  // the town makes no sound; no device to open or warn about
        TownViewer viewer(run, options.width, options.height);
        platform::FrontEnd frontEnd(*run.world(), window);
        if (frontEnd.isOpen()) {
            shown = true;
            frontEnd.setClient(&viewer);
            while ((options.frames <= 0 || frontEnd.framesDrawn() < options.frames) &&
                   platform::StopRequest::signal() == 0)
                if (!frontEnd.frame()) break;
            if (options.screenshot) saved = frontEnd.capture().savePng(*options.screenshot);
        }
    }
    // The report of what ran, also when the window could not be shown.
    run.noteInterruption(platform::StopRequest::signal());
    if (!run.finish(error)) return CommandLine::kFailed;
    if (const int signal = run.interruptedBy()) {
        error = run.interruptionText();
        return CommandLine::kInterrupted + signal;
    }
    if (!shown) {
        error = "no window could be opened (see the report's debug.log)";
        return CommandLine::kFailed;
    }
    if (!saved) {
        error = "--screenshot: \"" + *options.screenshot + "\" could not be written";
        return CommandLine::kFailed;
    }
    return CommandLine::kOk;
}

}  // namespace folkvale
