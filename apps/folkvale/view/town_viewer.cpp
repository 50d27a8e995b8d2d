#include "apps/folkvale/view/town_viewer.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "apps/folkvale/citizen_look.hpp"
#include "apps/folkvale/citizen_picker.hpp"
#include "apps/folkvale/command_line.hpp"
#include "apps/folkvale/crowd_probe.hpp"
#include "apps/folkvale/label_placer.hpp"
#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/snapshot_text.hpp"
#include "apps/folkvale/town_dressing.hpp"
#include "apps/folkvale/view_options.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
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

// The near clip plane, as a share of the camera's distance from what it looks at.
constexpr float kNearShare = 0.05f;
// The scale from which people are drawn as themselves rather than as dots: a person is then
// some eight pixels across.
constexpr float kDotsBelowPixelsPerMetre = 12.0f;
// Citizens are picked and ringed at about their chest.
constexpr float kBodyHeight = 1.0f;
constexpr float kPanelAlpha = 0.94f;
// The citizen panel is a narrow column, so most of the town stays in sight beside it.
constexpr float kCitizenPanelWidth = 300.0f;
constexpr float kCitizenPanelShare = 0.32f;  // of the window's width, at most
constexpr float kTwoColumnPanel = 260.0f;    // wide enough for the percepts side by side
constexpr float kSwatch = 10.0f;             // a legend colour's square
constexpr ImU32 kAnchorColour = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kChosenColour = IM_COL32(255, 230, 0, 255);
constexpr float kAnchorRadius = 5.0f;
constexpr ImU32 kLabelBack = IM_COL32(20, 20, 20, 200);
constexpr ImGuiWindowFlags kFixedPanel =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;

// ImGui counts from the top-left; the screen from the bottom-left.
ImVec2 toImGui(const Vector2& screen, const Vector2& screenSize) {
    // In a window 600 high, a point 100 above the bottom is 500 below the top.
    return {screen.x, screenSize.y - screen.y};
}

// Reads ImGui's current window, so it must be called between that window's Begin and End.
TownViewer::Box currentWindowBox() {
    const ImVec2 p = ImGui::GetWindowPos();
    const ImVec2 s = ImGui::GetWindowSize();
    return {p.x, p.y, s.x, s.y};
}

ImU32 activityColour(Activity a) {
    const auto& c = kActivityColours[static_cast<std::size_t>(a)];
    return IM_COL32(c[0], c[1], c[2], 255);
}

// The height of lines of text one under the other, as a panel lays them out.
float textHeight(std::size_t lines) {
    if (lines == 0) return 0.0f;
    return ImGui::GetTextLineHeight() * static_cast<float>(lines) +
           ImGui::GetStyle().ItemSpacing.y * static_cast<float>(lines - 1);
}

// A panel's size round its content.
ImVec2 withPadding(const ImVec2& content) {
    const ImVec2 pad = ImGui::GetStyle().WindowPadding;
    return {content.x + 2.0f * pad.x, content.y + 2.0f * pad.y};
}

// Splits "a | b | c" into its parts.
std::vector<std::string> parts(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t bar = line.find(" | ", from);
        // For "a | b" the bar is found at 1, which gives "a" and moves from to 4, where "b"
        // starts. For the last part bar is npos and the length becomes huge, which substr cuts to
        // the end of the line. An empty line gives one empty part.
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
    std::vector<Vector3> anchors;
    for (const auto& anchor : crowd::CitizenFactory::anchors_Production)
        if (const platform::GameObject* o = anchor.get()) anchors.push_back(o->transform().position());
    TownDressing::dress(world_, anchors, crowd::CitizenFactory::anchorRadius_Production);
    seeTheWholeTown();
}

// A game scene's fog is made for a player in the street: from the rig's farthest view the
// whole town stays clear (the clip planes follow the zoom, see stepsThisFrame).
void TownViewer::seeTheWholeTown() {
    const float reach = rig_.distance() * 3.0f * 2.0f;
    for (platform::SceneLighting* lighting : world_.findObjectsOfType<platform::SceneLighting>()) {
        lighting->fogStart = std::max(lighting->fogStart, reach);
        lighting->fogEnd = std::max(lighting->fogEnd, reach * 1.5f);
    }
}

// The walkable ground's extent, seen whole from above.
void TownViewer::frameTown(int width, int height) {
    // The limits start inside out; if no walkable source is found they stay so, and the test xmin
    // <= xmax below fails.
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
            // The highest corner counts as the ground, but never less than 0, the value it starts
            // from.
            ground = std::max(ground, corner.y);
        }
    }
    Vector3 centre;
    // Used when there is no walkable ground; the centre then stays a default Vector3.
    float half = 50.0f;
    if (xmin <= xmax) {
        centre = {(xmin + xmax) * 0.5f, ground, (zmin + zmax) * 0.5f};
        // Half the longer side, so both fit: ground 120 by 80 gives 60.
        half = std::max(xmax - xmin, zmax - zmin) * 0.5f;
    }
    const platform::Camera& camera = *camera_;
    // The height is raised to at least 1 for the aspect ratio, so a zero height does not divide by
    // zero.
    rig_.frame(centre, half, camera.fieldOfView(),
               static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
               static_cast<float>(height));
}

int TownViewer::stepsThisFrame() {
    if (platform::Camera* camera = camera_.get()) {
        rig_.apply(camera->transform());
        // Clip planes that follow the zoom keep the depth buffer fine enough for the town's
        // flat layers (paving over grass, water in its rim) with a whole City in view.
        camera->setNearClipPlane(std::max(0.3f, rig_.distance() * kNearShare));
        camera->setFarClipPlane(std::max(1000.0f, rig_.distance() * 4.0f));
    }
    const int wanted = speed_.stepsThisFrame();
    stepsLeft_ = run_.framesLeft(wanted);
    if (stepsLeft_ == 0) afterFrame();
    return stepsLeft_;
}

void TownViewer::afterStep() {
    run_.afterFrame();
    if (--stepsLeft_ == 0) afterFrame();
}

// After the frame's last step: the people as they stand when the scene is drawn.
void TownViewer::afterFrame() {
    CitizenLook::apply(world_);
    if (!waitingFor_) return;
    for (const auto& slot : crowd::CitizenFactory::listaGajos)
        if (crowd::GajoCitizen* c = slot.get(); c && c->id == *waitingFor_) {
            selected_ = c;
            waitingFor_.reset();
            return;
        }
}

void TownViewer::keyPressed(KeyCode key) {
    // The speed control is asked first, then the camera rig; a key that either accepts goes no
    // further. A new key for the viewer must therefore be one that neither of them takes.
    if (speed_.handleKey(key) || rig_.handleKey(key)) return;
    if (key == KeyCode::S) writeStatistics();
    if (key == KeyCode::H) showHelp_ = !showHelp_;
    if (key == KeyCode::Escape) selected_ = nullptr;
}

// The call is given the address of statisticsLine_, and drawProgress shows that line from the next
// drawing on, as long as it is not empty.
void TownViewer::writeStatistics() { CrowdProbe::writeIndices(world_, &statisticsLine_); }

void TownViewer::sceneClicked(const Vector2& point) {
    const platform::Camera* camera = camera_.get();
    if (!camera) return;
    const auto ray = platform::CameraProjection::screenRay(*camera, point, screenSize_);
    // points and citizens grow together, one entry each per candidate, so the index that
    // CitizenPicker returns for a point also names its citizen. Anything skipped must be skipped
    // for both.
    std::vector<Vector3> points;
    std::vector<crowd::GajoCitizen*> citizens;
    for (const auto& slot : crowd::CitizenFactory::listaGajos) {
        crowd::GajoCitizen* c = slot.get();
        // Empty slots and citizens whose game object is inactive cannot be picked.
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        citizens.push_back(c);
        points.push_back(c->transform().position() + Vector3::up() * kBodyHeight);
    }
    const auto hit = CitizenPicker::nearest(ray.origin, ray.direction, points);
    // A click that meets nobody clears the selection, which also closes the citizen panel.
    selected_ = hit ? citizens[*hit] : nullptr;
}

void TownViewer::sceneDragged(int button, const Vector2& delta) { rig_.drag(button, delta); }

void TownViewer::startCamera(const ViewOptions& options) {
    rig_.setMode(options.camera == "orbit" ? CameraRig::Mode::Orbit : CameraRig::Mode::TopDown);
    rig_.zoom(static_cast<float>(std::log(options.zoom) / std::log(CameraRig::kZoomStep)));
    if (platform::Camera* camera = camera_.get()) rig_.apply(camera->transform());
    waitingFor_ = options.citizen;
    afterFrame();
}

void TownViewer::sceneWheel(float steps) { rig_.zoom(steps); }

void TownViewer::drawInterface(const Vector2& screenSize) {
    screenSize_ = screenSize;
    progressBox_ = {};
    citizenBox_ = {};
    helpBox_ = {};
    legendBox_ = {};
    anchorLabels_.clear();
    // The anchors stand still: looked up (with the places they are named after) once they
    // are there; the people every frame.
    const PopulationProbe* probe = run_.probe();
    if (places_.anchors.empty() && probe) places_ = probe->view();
    TownView view;
    view.anchors = places_.anchors;
    if (probe) view.people = probe->people();
    for (const auto& slot : crowd::CitizenFactory::listaProdutores)
        if (const crowd::GajoWorker* w = slot.get()) view.workers.push_back({w->gameObject().name(), {}, {}});
    // The panels first: the names in the scene keep clear of where they are.
    drawProgress();
    drawHelp(screenSize);
    drawLegend(screenSize, view);
    drawCitizen(screenSize);
    drawPeople(screenSize, view);
    drawLabels(screenSize, view);
    drawChosen(screenSize);
}

void TownViewer::drawPeople(const Vector2& screenSize, const TownView& view) {
    const platform::Camera* camera = camera_.get();
    if (!camera) return;
    dotsDrawn_ = 0;
    // Seen from straight above and too small to make out, everyone is a dot in the colour of
    // what they do; closer, or from the side (where a dot would show through the walls in
    // front of it), the people themselves are drawn, their shirts in those colours.
    if (rig_.mode() != CameraRig::Mode::TopDown) return;
    const auto middle = platform::CameraProjection::worldToScreen(*camera, rig_.target(), screenSize);
    const auto aside = platform::CameraProjection::worldToScreen(
        *camera, rig_.target() + Vector3::right(), screenSize);
    if (middle && aside && std::hypot(aside->x - middle->x, aside->y - middle->y) >= kDotsBelowPixelsPerMetre)
        return;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const TownView::Person& person : view.people) {
        const auto at = platform::CameraProjection::worldToScreen(
            *camera, person.position + Vector3::up() * kBodyHeight, screenSize);
        if (!at) continue;
        const ImVec2 p = toImGui({at->x, at->y}, screenSize);
        list.AddCircleFilled(p, kDotRadius + 1.0f, IM_COL32(20, 20, 20, 255));
        list.AddCircleFilled(p, kDotRadius, activityColour(person.activity));
        ++dotsDrawn_;
    }
}

// The chosen citizen's ring, over everything else in the scene.
void TownViewer::drawChosen(const Vector2& screenSize) {
    const auto at = chosenOnScreen(screenSize);
    if (!at) return;
    ImGui::GetBackgroundDrawList()->AddCircle({at->x, at->y}, kRingRadius, kChosenColour, 24, 3.0f);
}

// Where the chosen citizen is drawn, in ImGui's units; none when it is out of sight.
std::optional<Vector2> TownViewer::chosenOnScreen(const Vector2& screenSize) const {
    const platform::Camera* camera = camera_.get();
    const crowd::GajoCitizen* chosen = selected_.get();
    if (!camera || !chosen) return std::nullopt;
    const auto at = platform::CameraProjection::worldToScreen(
        *camera, chosen->transform().position() + Vector3::up() * kBodyHeight, screenSize);
    if (!at) return std::nullopt;
    const ImVec2 p = toImGui({at->x, at->y}, screenSize);
    return Vector2{p.x, p.y};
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
    progressLines_ = lines;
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
    static const std::vector<std::string> keys = {
        "Space/P pause   N step   1-5 x1..x16", "C top-down/orbit   Z X, wheel zoom",
        "arrows, drag: turn or pan the view", "click: citizen  S: statistics  H: hide"};
    ImVec2 text{0.0f, 0.0f};
    for (const std::string& line : keys) text.x = std::max(text.x, ImGui::CalcTextSize(line.c_str()).x);
    text.y = textHeight(keys.size());
    ImGui::SetNextWindowPos({kMargin, screenSize.y - kMargin}, ImGuiCond_Always, {0.0f, 1.0f});
    ImGui::SetNextWindowSize(withPadding(text), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    ImGui::Begin("Keys", nullptr, kFixedPanel | ImGuiWindowFlags_NoTitleBar);
    for (const std::string& line : keys) ImGui::TextUnformatted(line.c_str());
    helpBox_ = currentWindowBox();
    ImGui::End();
}

void TownViewer::drawLegend(const Vector2& screenSize, const TownView& view) {
    std::array<int, kActivityNames.size()> counts{};
    for (const TownView::Person& person : view.people)
        ++counts[static_cast<std::size_t>(person.activity)];
    legendLines_.clear();
    std::vector<ImU32> swatches;
    for (std::size_t i = 0; i < kActivityNames.size(); ++i) {
        legendLines_.push_back(std::string(kActivityNames[i]) + " " + std::to_string(counts[i]));
        swatches.push_back(activityColour(static_cast<Activity>(i)));
    }
    legendLines_.push_back("workers " + std::to_string(view.workers.size()));
    const platform::Color& white = CitizenLook::kWorkerShirt;
    swatches.push_back(ImGui::ColorConvertFloat4ToU32({white.r, white.g, white.b, 1.0f}));

    // Two columns under a heading, so the legend stays a small corner. Sized from
    // this frame's text, so it stands in its place from its first frame.
    static const std::string heading = "what they are doing";
    const float swatchRoom = kSwatch + 4.0f;
    const float columnGap = ImGui::GetStyle().ItemSpacing.x * 2.0f;
    float column = 0.0f;
    for (const std::string& line : legendLines_)
        column = std::max(column, swatchRoom + ImGui::CalcTextSize(line.c_str()).x);
    const std::size_t rows = (legendLines_.size() + 1) / 2;
    const ImVec2 text{std::max(column * 2.0f + columnGap, ImGui::CalcTextSize(heading.c_str()).x),
                      textHeight(rows + 1)};
    const ImVec2 size = withPadding(text);
    // Bottom-right; in a window too narrow for it beside the keys, above them.
    float bottom = screenSize.y - kMargin;
    if (!helpBox_.empty() && screenSize.x - kMargin - size.x < helpBox_.xMax() + kMargin)
        bottom = helpBox_.y - kMargin;
    ImGui::SetNextWindowPos({screenSize.x - kMargin, bottom}, ImGuiCond_Always, {1.0f, 1.0f});
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    ImGui::Begin("Legend", nullptr, kFixedPanel | ImGuiWindowFlags_NoTitleBar);
    ImGui::TextUnformatted(heading.c_str());
    const float line = ImGui::GetTextLineHeight();
    const float left = ImGui::GetCursorPosX();
    for (std::size_t i = 0; i < legendLines_.size(); ++i) {
        if (i % 2 == 1) ImGui::SameLine(left + column + columnGap);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float top = at.y + (line - kSwatch) * 0.5f;
        ImDrawList& list = *ImGui::GetWindowDrawList();
        list.AddRectFilled({at.x - 1.0f, top - 1.0f}, {at.x + kSwatch + 1.0f, top + kSwatch + 1.0f},
                           IM_COL32(200, 200, 200, 255));
        list.AddRectFilled({at.x, top}, {at.x + kSwatch, top + kSwatch}, swatches[i]);
        ImGui::Dummy({swatchRoom, line});
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(legendLines_[i].c_str());
    }
    legendBox_ = currentWindowBox();
    ImGui::End();
}

// The anchors' rings and names, and the chosen citizen's name: placed apart, clear of the
// panels (the chosen one's first, beside its ring).
void TownViewer::drawLabels(const Vector2& screenSize, const TownView& view) {
    const platform::Camera* camera = camera_.get();
    if (!camera) return;
    std::vector<LabelPlacer::Label> labels;
    std::vector<std::string> texts;
    auto add = [&labels, &texts](const Vector2& at, const std::string& text, float gap) {
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        labels.push_back({at.x, at.y, size.x + 4.0f, size.y + 2.0f, gap});
        texts.push_back(text);
    };
    const auto chosen = chosenOnScreen(screenSize);
    if (chosen) add(*chosen, selected_->gameObject().name(), kRingRadius + 2.0f);
    const std::size_t firstAnchor = labels.size();
    for (const TownView::Place& anchor : view.anchors) {
        const auto at = platform::CameraProjection::worldToScreen(*camera, anchor.position, screenSize);
        if (!at) continue;
        const ImVec2 p = toImGui({at->x, at->y}, screenSize);
        add({p.x, p.y}, anchor.name, LabelPlacer::kGap + kAnchorRadius);
    }
    std::vector<Box> keepClear;
    for (const Box* b : {&progressBox_, &helpBox_, &legendBox_, &citizenBox_})
        if (!b->empty()) keepClear.push_back(*b);
    const auto placed = LabelPlacer::place(labels, keepClear, {0.0f, 0.0f, screenSize.x, screenSize.y});
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool anchor = i >= firstAnchor;
        const ImVec2 p{labels[i].x, labels[i].y};
        if (anchor) {
            list.AddCircle(p, kAnchorRadius, IM_COL32(20, 20, 20, 255), 16, 3.5f);
            list.AddCircle(p, kAnchorRadius, kAnchorColour, 16, 1.5f);
            anchorLabels_.push_back({texts[i], placed[i].value_or(Box{})});
        }
        if (!placed[i]) continue;
        const Box& b = *placed[i];
        // A label pushed away from its point is tied back to it.
        const float cx = std::clamp(p.x, b.x, b.xMax());
        const float cy = std::clamp(p.y, b.y, b.yMax());
        if (std::hypot(cx - p.x, cy - p.y) > labels[i].gap * 2.0f)
            list.AddLine(p, {cx, cy}, IM_COL32(230, 230, 230, 200), 1.0f);
        list.AddRectFilled({b.x, b.y}, {b.xMax(), b.yMax()}, kLabelBack, 2.0f);
        list.AddText({b.x + 2.0f, b.y + 1.0f}, anchor ? kAnchorColour : kChosenColour,
                     texts[i].c_str());
    }
}

void TownViewer::drawCitizen(const Vector2& screenSize) {
    crowd::GajoCitizen* chosen = selected_.get();
    if (!chosen) return;
    const float width = std::min(kCitizenPanelWidth, screenSize.x * kCitizenPanelShare);
    // Down to the legend at most; the panel is only as tall as what is open in it.
    const float bottom = legendBox_.empty() ? screenSize.y - kMargin : legendBox_.y - kMargin;
    const float tallest = std::max(bottom - kMargin, 60.0f);
    // As tall as what the frame before showed in it (left to itself, a panel fits its
    // content only a frame after it appears, drawn at the wrong place in between); a panel
    // just opened starts with room for its open section.
    const ImGuiStyle& style = ImGui::GetStyle();
    if (panelCitizen_ != chosen) citizenContent_ = 0.0f;
    panelCitizen_ = chosen;
    const int columns = width >= kTwoColumnPanel ? 2 : 1;
    const float senseRows = columns == 2 ? 7.0f : 13.0f;
    const float opened = ImGui::GetFrameHeight() + 2.0f * style.WindowPadding.y +
                         ImGui::GetTextLineHeightWithSpacing() * (2.0f + senseRows) +
                         ImGui::GetFrameHeightWithSpacing() * 3.0f;
    const float height = std::min(citizenContent_ > 0.0f ? citizenContent_ : opened, tallest);
    ImGui::SetNextWindowPos({screenSize.x - kMargin, kMargin}, ImGuiCond_Always, {1.0f, 0.0f});
    ImGui::SetNextWindowSize({width, height}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(kPanelAlpha);
    const std::string title = "Citizen " + std::to_string(chosen->id) + " (" +
                              chosen->gameObject().name() + ")###Citizen";
    const ImGuiWindowFlags flags = kFixedPanel & ~ImGuiWindowFlags_NoCollapse;
    citizenLines_.clear();
    auto show = [this](const std::string& line) {
        ImGui::TextWrapped("%s", line.c_str());
        citizenLines_.push_back(line);
    };
    if (ImGui::Begin(title.c_str(), nullptr, flags)) {
        show("life: " + SnapshotText::lifeWords(chosen->iEstado));
        show("doing: " + std::string(activityName(CrowdProbe::activity(*chosen))));
        if (crowd::BehaviorAI* behavior = chosen->behavior.get()) {
            // Two columns of short lines where they fit: the percepts take half the height.
            if (ImGui::CollapsingHeader("Senses", ImGuiTreeNodeFlags_DefaultOpen) &&
                ImGui::BeginTable("senses", columns)) {
                for (const std::string& line : SnapshotText::senses(*behavior)) {
                    ImGui::TableNextColumn();
                    show(line);
                }
                ImGui::EndTable();
            }
            if (ImGui::CollapsingHeader("Decision"))
                for (const std::string& line : SnapshotText::decision(*behavior)) show(line);
            if (ImGui::CollapsingHeader("Memory"))
                for (const std::string& line : SnapshotText::lines(behavior->snapshot)) show(line);
        } else {
            show("no decision engine");
        }
        citizenContent_ = ImGui::GetCursorPosY() - style.ItemSpacing.y + style.WindowPadding.y;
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
        viewer.startCamera(options);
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
