#include "apps/folkvale/view/town_viewer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "apps/folkvale/activity.hpp"
#include "apps/folkvale/citizen_look.hpp"
#include "apps/folkvale/crowd_probe.hpp"
#include "apps/folkvale/command_line.hpp"
#include "apps/folkvale/folkvale_test_support.hpp"
#include "apps/folkvale/simulation.hpp"
#include "apps/folkvale/view_options.hpp"
#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/population_db.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/window/front_end.hpp"
#include "support/window_events.hpp"

namespace {

namespace fs = std::filesystem;
using folkvale::TownViewer;
using platform::Color;
using platform::Vector2;
using platform::Vector3;

// The window, the projection in onScreen() and the layout checks share this size and must agree on
// it.
constexpr int kWidth = 480;
constexpr int kHeight = 300;

using window_test::near;

// A pixel of the picture by its place in ImGui's units (from the top-left).
Color at(const platform::Screenshot& shot, float x, float y) {
    // Units are taken as pixels one to one, so the picture must have the window's size. Fractions
    // are cut off.
    return shot.pixel(static_cast<int>(x), static_cast<int>(y));
}

// The yard with a few citizens out, a viewer on it and a window.
class TownViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        crowd::resetClassWideState();
        // The skip returns from here with run, viewer and frontEnd still null, and TearDown() runs
        // all the same.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        folkvale::SimulateOptions o;
        o.scene = dir.write("Yard.json", folkvale_test::yardScene(5)).string();
        o.population = dir.write("yard.xml", folkvale_test::yardPopulation(5)).string();
        o.minutes = 1.0;
        o.quiet = true;
        o.report = (dir.path() / "report").string();
        run = std::make_unique<folkvale::Simulation>(o, out, false);
        std::string error;
        ASSERT_TRUE(run->prepare(error)) << error;
        ASSERT_TRUE(run->start(error)) << error;
        // Two seconds of game time: the starting population is out.
        for (int i = 0; i < 120; ++i) {
            run->world()->step();
            run->afterFrame();
        }
        viewer = std::make_unique<TownViewer>(*run, kWidth, kHeight);
        platform::FrontEndOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.visible = false;
        window.frames = 1;
        frontEnd = std::make_unique<platform::FrontEnd>(*run->world(), window);
        ASSERT_TRUE(frontEnd->isOpen());
        // The front end gets a plain pointer. The fixture still owns the viewer and has to keep it
        // alive while the front end uses it.
        frontEnd->setClient(viewer.get());
    }

    void TearDown() override {
        // Taken down in the reverse order of setup: the front end uses the viewer and the run's
        // world, and the viewer uses the run.
        frontEnd.reset();
        viewer.reset();
        // After a skip there is no run, and a failed setup may leave it without a world, so
        // finish() is called just for a run that has one.
        if (run && run->world()) {
            std::string error;
            EXPECT_TRUE(run->finish(error)) << error;
        }
        run.reset();
        // This state is shared by the whole process and would otherwise carry over into the next
        // test.
        crowd::resetClassWideState();
    }

    platform::Screenshot shoot() {
        // The frame also steps the world unless it is paused, so a citizen's place must be read
        // after this call to match the picture.
        EXPECT_TRUE(frontEnd->frame());
        return frontEnd->capture();
    }

    std::vector<crowd::GajoCitizen*> citizens() const {
        // A slot can be empty or hold a citizen who is not active in the scene; both are left out.
        std::vector<crowd::GajoCitizen*> out;
        for (const auto& slot : crowd::CitizenFactory::listaGajos)
            if (auto* c = slot.get(); c && c->gameObject().activeInHierarchy()) out.push_back(c);
        return out;
    }

    // Where a citizen is drawn, in ImGui's units.
    Vector2 onScreen(const crowd::GajoCitizen& c) const {
        const auto* camera = platform::Camera::main(*run->world());
        // Aims one unit above the citizen's origin, at the body rather than the ground under it.
        const auto p = platform::CameraProjection::worldToScreen(
            *camera, c.transform().position() + Vector3::up(), {kWidth, kHeight});
        EXPECT_TRUE(p.has_value());
        // The projection counts y from the bottom and ImGui from the top: in a height of 300, 40
        // becomes 260. A place that cannot be projected fails the check above and yields the
        // origin.
        return p ? Vector2{p->x, kHeight - p->y} : Vector2{};
    }

    // Under one of the panels drawn last.
    bool covered(const Vector2& p) const {
        for (const TownViewer::Box* b :
             {&viewer->progressBox(), &viewer->helpBox(), &viewer->citizenBox(), &viewer->legendBox()})
            if (!b->empty() && p.x >= b->x - 2 && p.x <= b->x + b->width + 2 &&
                p.y >= b->y - 2 && p.y <= b->y + b->height + 2)
                return true;
        return false;
    }

    static void click(const Vector2& p) {
        window_test::click(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Members are destroyed in reverse order, so the folder and the stream outlive the run that
    // was given them, and the front end goes first.
    testing_support::TempDir dir;
    std::ostringstream out;
    std::unique_ptr<folkvale::Simulation> run;
    std::unique_ptr<TownViewer> viewer;
    std::unique_ptr<platform::FrontEnd> frontEnd;
};

// A scene's run started with a viewer in a hidden window, for the tests with a scene of
// their own; the run is finished when it goes.
struct ViewedRun {
    explicit ViewedRun(const folkvale::SimulateOptions& options) : run(options, out, false) {
        std::string error;
        started = run.prepare(error) && run.start(error);
        EXPECT_TRUE(started) << error;
        if (!started) return;
        viewer = std::make_unique<TownViewer>(run, kWidth, kHeight);
        platform::FrontEndOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.visible = false;
        frontEnd = std::make_unique<platform::FrontEnd>(*run.world(), window);
        EXPECT_TRUE(frontEnd->isOpen());
        frontEnd->setClient(viewer.get());
    }
    ~ViewedRun() {
        frontEnd.reset();
        viewer.reset();
        std::string error;
        if (started) {
            EXPECT_TRUE(run.finish(error)) << error;
        }
    }
    bool ready() const { return started && frontEnd->isOpen(); }

    std::ostringstream out;
    folkvale::Simulation run;
    bool started = false;
    std::unique_ptr<TownViewer> viewer;
    std::unique_ptr<platform::FrontEnd> frontEnd;
};

}  // namespace

TEST_F(TownViewerTest, TheYardIsDrawnFromAboveWithItsCitizensAndTheProgressCorner) {
    EXPECT_NE(platform::Camera::main(*run->world()), nullptr) << "a camera was made";
    shoot();
    const platform::Screenshot shot = shoot();
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot.height; y += 3)
        for (int x = 0; x < shot.width; x += 3) {
            const Color c = shot.pixel(x, y);
            colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                           static_cast<std::uint32_t>(c.g * 255) << 8 |
                           static_cast<std::uint32_t>(c.b * 255));
        }
    EXPECT_GE(colours.size(), 6u) << "the picture is blank";

    // The ground fills the middle of the picture, seen from straight above; the citizens
    // stand out from it.
    // East of the middle, between the shed and the gate.
    const Color ground = at(shot, kWidth * 0.5f + 60.0f, kHeight * 0.5f);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    const auto people = citizens();
    ASSERT_EQ(people.size(), 5u);
    int seen = 0;
    for (const auto* c : people) {
        const Vector2 p = onScreen(*c);
        ASSERT_GE(p.x, 0.0f);
        ASSERT_LT(p.x, kWidth);
        ASSERT_GE(p.y, 0.0f);
        ASSERT_LT(p.y, kHeight);
        if (covered(p)) continue;
        ++seen;
        EXPECT_FALSE(near(at(shot, p.x, p.y), ground, 0.1f)) << c->gameObject().name();
    }
    EXPECT_GE(seen, 2) << "most of the yard is in sight";

    // The progress figures in the top-left corner, over the scene.
    const TownViewer::Box& box = viewer->progressBox();
    ASSERT_FALSE(box.empty());
    EXPECT_FLOAT_EQ(box.x, TownViewer::kMargin);
    EXPECT_FLOAT_EQ(box.y, TownViewer::kMargin);
    EXPECT_LT(box.x + box.width, kWidth * 0.6f);
    EXPECT_LT(box.y + box.height, kHeight * 0.8f);
    int panel = 0;
    for (float y = box.y + 2; y < box.y + box.height - 2; y += 2)
        for (float x = box.x + 2; x < box.x + box.width - 2; x += 2) {
            const Color c = at(shot, x, y);
            if (c.r < 0.15f && c.g < 0.15f && c.b < 0.15f) ++panel;
        }
    EXPECT_GT(panel, 100) << "the corner is the dark panel";
    EXPECT_TRUE(viewer->citizenBox().empty()) << "no citizen chosen yet";
    // The help panel, bottom-left.
    ASSERT_FALSE(viewer->helpBox().empty());
    EXPECT_NEAR(viewer->helpBox().y + viewer->helpBox().height, kHeight - TownViewer::kMargin,
                1.0f);
}

TEST_F(TownViewerTest, AClickChoosesTheNearestCitizenAndItsPanelShowsOnTheRight) {
    window_test::tapKey(SDLK_h);  // the help panel out of the way
    shoot();
    EXPECT_TRUE(viewer->helpBox().empty());
    const auto people = citizens();
    crowd::GajoCitizen* chosen = nullptr;
    for (auto* c : people)
        if (!covered(onScreen(*c))) chosen = c;
    ASSERT_NE(chosen, nullptr) << "everyone is under a panel";
    const Vector2 p = onScreen(*chosen);
    click(p);
    platform::Screenshot shot = shoot();
    ASSERT_EQ(viewer->selected(), chosen);
    const TownViewer::Box& box = viewer->citizenBox();
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.x + box.width, kWidth - TownViewer::kMargin, 1.0f);
    EXPECT_FLOAT_EQ(box.y, TownViewer::kMargin);
    EXPECT_GT(box.x, kWidth * 0.5f);
    // Its inside is the panel, with its text in it.
    int dark = 0;
    int text = 0;
    for (float y = box.y + 24; y < box.y + box.height - 4; y += 2)
        for (float x = box.x + 4; x < box.x + box.width - 4; x += 2) {
            const Color c = at(shot, x, y);
            if (c.r < 0.15f && c.g < 0.15f && c.b < 0.15f) ++dark;
            if (c.r > 0.6f && c.g > 0.6f && c.b > 0.6f) ++text;
        }
    EXPECT_GT(dark, 200);
    EXPECT_GT(text, 20);
    // A yellow ring round the chosen one (when the panel leaves it in sight).
    const Vector2 q = onScreen(*chosen);
    if (q.x + TownViewer::kRingRadius < box.x) {
        int yellow = 0;
        for (int a = 0; a < 16; ++a) {
            const float angle = a * 3.14159265f / 8.0f;
            const Color c = at(shot, q.x + TownViewer::kRingRadius * std::cos(angle),
                               q.y + TownViewer::kRingRadius * std::sin(angle));
            if (c.r > 0.8f && c.g > 0.7f && c.b < 0.3f) ++yellow;
        }
        EXPECT_GE(yellow, 8);
    }

    // Empty ground: north of the middle of the yard, between the panels, far from everyone.
    const TownViewer::Box& progress = viewer->progressBox();
    const Vector2 empty{box.x - 40.0f, progress.y + progress.height + 20.0f};
    ASSERT_FALSE(covered(empty));
    for (const auto* c : people)
        ASSERT_GT(Vector2::distance(onScreen(*c), empty), 30.0f) << "someone is there";
    click(empty);
    shoot();
    EXPECT_EQ(viewer->selected(), nullptr);
    EXPECT_TRUE(viewer->citizenBox().empty());
}

TEST_F(TownViewerTest, KeysPauseStepSpeedUpTurnTheCameraAndWriteTheStatisticsLine) {
    platform::World& world = *run->world();
    // Counts are compared with a value taken just before, so the frames already run in SetUp() do
    // not matter.
    int frame = world.time().frameCount;
    shoot();
    EXPECT_EQ(world.time().frameCount - frame, 1);

    window_test::tapKey(SDLK_p);
    // The key press is only waiting at this point. Two drawn frames follow, to show that the pause
    // lasts.
    frame = world.time().frameCount;
    shoot();
    shoot();
    EXPECT_EQ(world.time().frameCount, frame) << "paused";
    window_test::tapKey(SDLK_n);
    shoot();
    EXPECT_EQ(world.time().frameCount, frame + 1) << "one frame";
    // The world is still paused here. Choosing a speed also resumes it, so no second press of the
    // pause key is needed.
    window_test::tapKey(SDLK_5);
    frame = world.time().frameCount;
    shoot();
    EXPECT_EQ(world.time().frameCount, frame + 16) << "x16";
    EXPECT_DOUBLE_EQ(run->figures().gameTime, world.time().time) << "the run saw every frame";

    window_test::tapKey(SDLK_c);
    shoot();
    EXPECT_EQ(viewer->rig().mode(), folkvale::CameraRig::Mode::Orbit);
    const auto* camera = platform::Camera::main(world);
    // On its orbit the camera stands above the target by the distance times the sine of the pitch.
    // The pitch is in degrees, hence the conversion to radians.
    EXPECT_NEAR(camera->transform().position().y,
                viewer->rig().target().y +
                    viewer->rig().distance() *
                        std::sin(folkvale::CameraRig::kOrbitPitch * 3.14159265f / 180.0f),
                1e-2f);

    window_test::tapKey(SDLK_s);
    shoot();
    ASSERT_FALSE(viewer->statisticsLine().empty());
    // The speed is still x16, so a line written per world frame instead of per key press would be
    // counted sixteen times.
    EXPECT_EQ(platform::Debug::count(viewer->statisticsLine()), 1u)
        << "written once, to the debug log";
}

// The corner box fits its figures in the very frame they change (a box sized from the
// frame before cut off the end of a line that had just grown).
TEST_F(TownViewerTest, TheCornerBoxFitsItsFiguresInTheFrameTheyChange) {
    shoot();
    shoot();
    const TownViewer::Box before = viewer->progressBox();
    window_test::tapKey(SDLK_s);  // the statistics line joins the box
    shoot();
    const TownViewer::Box grown = viewer->progressBox();
    shoot();
    const TownViewer::Box settled = viewer->progressBox();
    EXPECT_GT(settled.height, before.height) << "the statistics line below the figures";
    EXPECT_GE(settled.width, before.width);
    // The first size is from the frame in which the line appeared, the second from the frame
    // after. If the box lagged behind its text, the two would differ.
    EXPECT_FLOAT_EQ(grown.width, settled.width);
    EXPECT_FLOAT_EQ(grown.height, settled.height);
}

// The corner reads the crowd of the frame drawn, not the last sample's: a citizen turned
// zombie since the sample shows at once.
TEST_F(TownViewerTest, TheCornerFiguresAreTheCurrentFramesCrowd) {
    shoot();
    ASSERT_EQ(citizens().size(), 5u);
    EXPECT_EQ(viewer->progressLines().at(1).rfind("citizens 5 | zombies 0 | links ", 0), 0u)
        << viewer->progressLines().at(1);
    window_test::tapKey(SDLK_p);  // paused: the frame draws the world as it stands
    shoot();
    citizens().front()->iEstado = crowd::GajoCitizen::GajoState::ZOMBIE;
    shoot();
    EXPECT_EQ(viewer->progressLines().at(1).rfind("citizens 4 | zombies 1 | links ", 0), 0u)
        << viewer->progressLines().at(1);
    EXPECT_EQ(run->summary().samples.back().zombies, 0) << "the sample is older";
}

// Every activity in the legend, bottom-right, each with its colour and how many do it; the
// workers after them.
TEST_F(TownViewerTest, TheLegendNamesEveryActivityColourAndItsCount) {
    shoot();
    const platform::Screenshot shot = shoot();
    const TownViewer::Box& box = viewer->legendBox();
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.xMax(), kWidth - TownViewer::kMargin, 1.0f);
    // At the bottom, or (the window being too narrow for it beside the keys) above them.
    const TownViewer::Box& keys = viewer->helpBox();
    if (kWidth - 2 * TownViewer::kMargin - box.width > keys.xMax())
        EXPECT_NEAR(box.yMax(), kHeight - TownViewer::kMargin, 1.0f);
    else
        EXPECT_NEAR(box.yMax(), keys.y - TownViewer::kMargin, 1.0f);
    EXPECT_LT(box.width, kWidth * 0.5f) << "a corner";
    EXPECT_LT(box.height, kHeight * 0.4f) << "a corner";
    EXPECT_FALSE(box.overlaps(viewer->helpBox()))
        << box.x << "," << box.y << " " << box.width << "x" << box.height << " help "
        << viewer->helpBox().x << "," << viewer->helpBox().y << " "
        << viewer->helpBox().width << "x" << viewer->helpBox().height;

    const auto& lines = viewer->legendLines();
    ASSERT_EQ(lines.size(), folkvale::kActivityNames.size() + 1);
    EXPECT_EQ(lines.back(), "workers " + std::to_string(crowd::CitizenFactory::listaProdutores.size()));
    EXPECT_FALSE(crowd::CitizenFactory::listaProdutores.empty());
    int counted = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string name(folkvale::kActivityNames[i]);
        ASSERT_EQ(lines[i].rfind(name + " ", 0), 0u) << lines[i];
        counted += std::stoi(lines[i].substr(name.size() + 1));
    }
    EXPECT_EQ(counted, static_cast<int>(run->probe()->view().people.size()));
    // Each colour's square is in the box, the workers' white too.
    auto rgbs = std::vector(folkvale::kActivityColours.begin(), folkvale::kActivityColours.end());
    rgbs.push_back({245, 245, 240});
    for (const auto& rgb : rgbs) {
        const Color want{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
        int found = 0;
        for (float y = box.y; y < box.yMax(); ++y)
            for (float x = box.x; x < box.xMax(); ++x)
                if (near(at(shot, x, y), want, 0.02f)) ++found;
        EXPECT_GE(found, 30) << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
    }
}

// The chosen citizen's panel speaks in words, is a narrow column that leaves most of the
// yard in sight, and keeps its longer sections closed until asked.
TEST_F(TownViewerTest, TheCitizenPanelReadsInWordsAndLeavesTheTownInSight) {
    window_test::tapKey(SDLK_h);
    shoot();
    crowd::GajoCitizen* chosen = nullptr;
    for (auto* c : citizens())
        if (!covered(onScreen(*c))) chosen = c;
    ASSERT_NE(chosen, nullptr);
    click(onScreen(*chosen));
    shoot();
    shoot();
    ASSERT_EQ(viewer->selected(), chosen);
    const std::vector<std::string>& lines = viewer->citizenLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "life: alive");
    EXPECT_EQ(lines[1].rfind("doing: ", 0), 0u);
    const std::set<std::string> shown(lines.begin(), lines.end());
    const bool hungry = chosen->behavior->bFome;
    EXPECT_TRUE(shown.count(std::string("hungry: ") + (hungry ? "yes" : "no")));
    EXPECT_TRUE(shown.count(std::string("mate near: ") +
                            (chosen->behavior->bPertoMate ? "yes" : "no")));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("FOME"), std::string::npos) << line;
        EXPECT_EQ(line.find("PERTO"), std::string::npos) << line;
        EXPECT_EQ(line.find("False"), std::string::npos) << line;
        EXPECT_EQ(line.find("True"), std::string::npos) << line;
    }
    EXPECT_EQ(lines.size(), 2u + 13u) << "life, doing and the percepts; the rest closed";

    // The yard's ground on the screen, and how much of it the panel hides.
    const TownViewer::Box& panel = viewer->citizenBox();
    ASSERT_FALSE(panel.empty());
    EXPECT_LE(panel.width, kWidth * 0.33f);
    EXPECT_FALSE(panel.overlaps(viewer->legendBox()));
    const auto* camera = platform::Camera::main(*run->world());
    float left = kWidth, right = 0, top = kHeight, bottom = 0;
    for (float x : {-20.0f, 20.0f})
        for (float z : {-20.0f, 20.0f}) {
            const auto p = platform::CameraProjection::worldToScreen(*camera, {x, 0, z},
                                                                     {kWidth, kHeight});
            ASSERT_TRUE(p.has_value());
            left = std::min(left, p->x);
            right = std::max(right, p->x);
            top = std::min(top, kHeight - p->y);
            bottom = std::max(bottom, kHeight - p->y);
        }
    const float overX = std::max(0.0f, std::min(right, panel.xMax()) - std::max(left, panel.x));
    const float overY = std::max(0.0f, std::min(bottom, panel.yMax()) - std::max(top, panel.y));
    EXPECT_LT(overX * overY, (right - left) * (bottom - top) / 4.0f) << "the panel hides the yard";
}

// Whether a pixel is the colour asked for under some light: a shade of it.
bool shadeOf(const Color& c, const Color& want) {
    const float wantSquared = want.r * want.r + want.g * want.g + want.b * want.b;
    if (wantSquared < 1e-4f) return c.r < 0.12f && c.g < 0.12f && c.b < 0.12f;
    const float k = (c.r * want.r + c.g * want.g + c.b * want.b) / wantSquared;
    return k > 0.3f && k < 1.1f && std::abs(c.r - k * want.r) < 0.05f &&
           std::abs(c.g - k * want.g) < 0.05f && std::abs(c.b - k * want.b) < 0.05f;
}

// From above and far, everyone is a dot; close up from the side, the people themselves,
// their shirts in the colours of what they do, and no dots showing through the walls.
TEST_F(TownViewerTest, PeopleAreDotsFromAfarAndPeopleInTheirColoursCloseUp) {
    shoot();
    EXPECT_EQ(viewer->dotsDrawn(), static_cast<int>(run->probe()->view().people.size()));

    folkvale::ViewOptions close;
    close.camera = "orbit";
    close.zoom = 1.6;
    viewer->startCamera(close);
    EXPECT_EQ(viewer->rig().mode(), folkvale::CameraRig::Mode::Orbit);
    window_test::tapKey(SDLK_h);
    window_test::tapKey(SDLK_p);  // still, so the shirts are those of the frame drawn
    shoot();
    const platform::Screenshot shot = shoot();
    EXPECT_EQ(viewer->dotsDrawn(), 0);
    int dressed = 0;
    int inSight = 0;
    for (const auto* c : citizens()) {
        const Vector2 p = onScreen(*c);
        if (p.x < 8 || p.y < 8 || p.x > kWidth - 8 || p.y > kHeight - 8 || covered(p)) continue;
        ++inSight;
        const Color shirt = folkvale::CitizenLook::shirt(folkvale::CrowdProbe::activity(*c));
        int found = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (shadeOf(at(shot, p.x + dx, p.y + dy), shirt)) ++found;
        if (found >= 4) ++dressed;
    }
    ASSERT_GE(inSight, 2) << "the yard's citizens out of the close view";
    EXPECT_GE(dressed, inSight - 1) << "shirts in the colours of what they do";
}

// --citizen chooses a citizen by its number once it is there; a number nobody has yet
// chooses nobody until then.
TEST_F(TownViewerTest, TheCitizenAskedForIsChosenAndItsPanelOpens) {
    folkvale::ViewOptions later;
    later.citizen = 9999;
    viewer->startCamera(later);
    shoot();
    EXPECT_EQ(viewer->selected(), nullptr);
    EXPECT_TRUE(viewer->citizenBox().empty());

    crowd::GajoCitizen* third = citizens().at(2);
    folkvale::ViewOptions asked;
    asked.citizen = third->id;
    viewer->startCamera(asked);
    shoot();
    EXPECT_EQ(viewer->selected(), third);
    EXPECT_FALSE(viewer->citizenBox().empty());
}

// Anchors a metre apart are named apart: no two names overlap, nor do they cover a panel.
TEST(TownViewerAnchorsTest, AnchorsCloseTogetherAreNamedWithoutOverlapping) {
    crowd::resetClassWideState();
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
    testing_support::TempDir dir;
    crowd::ActorData a;
    a.quantidade = 3;
    a.adults = {"templates/CitizenWoman", "templates/CitizenMan"};
    a.anchors = {{-8, 0, -8}, {-7, 0, -8}, {-8, 0, -7}, {-7, 0, -7}, {-7.5f, 0, -7.5f}};
    a.anchorRadius = 3;
    a.anchorHeight = 1;
    crowd::populationDB db;
    db.list.push_back(a);
    folkvale::SimulateOptions o;
    o.scene = dir.write("Yard.json", folkvale_test::yardScene(3)).string();
    o.population = dir.write("close.xml", db.toXml()).string();
    o.minutes = 1.0;
    o.quiet = true;
    o.report = (dir.path() / "report").string();
    {
        ViewedRun viewed(o);
        ASSERT_TRUE(viewed.ready());
        const TownViewer& viewer = *viewed.viewer;
        ASSERT_TRUE(viewed.frontEnd->frame());
        ASSERT_TRUE(viewed.frontEnd->frame());
        const auto& labels = viewer.anchorLabels();
        ASSERT_EQ(labels.size(), 5u);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            ASSERT_FALSE(labels[i].box.empty()) << labels[i].text << " found no room";
            for (const TownViewer::Box* panel :
                 {&viewer.progressBox(), &viewer.helpBox(), &viewer.legendBox()})
                EXPECT_FALSE(labels[i].box.overlaps(*panel)) << labels[i].text;
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].box.overlaps(labels[j].box))
                    << labels[i].text << " and " << labels[j].text;
        }
    }
    crowd::resetClassWideState();
}

// The townlet dressed: the house's street and pavement, the anchor's square, the grass,
// the pond's water, the tree's crown, each where its box stands.
TEST(TownViewerSceneryTest, TheTownIsDrawnAsStreetsSquaresGrassWaterAndTrees) {
    crowd::resetClassWideState();
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
    testing_support::TempDir dir;
    folkvale::SimulateOptions o;
    o.scene = dir.write("Townlet.json", folkvale_test::townletScene(1)).string();
    o.minutes = 1.0;
    o.quiet = true;
    o.report = (dir.path() / "report").string();
    {
        ViewedRun viewed(o);
        ASSERT_TRUE(viewed.ready());
        window_test::tapKey(SDLK_h);
        ASSERT_TRUE(viewed.frontEnd->frame());
        ASSERT_TRUE(viewed.frontEnd->frame());
        const platform::Screenshot shot = viewed.frontEnd->capture();
        const auto* camera = platform::Camera::main(*viewed.run.world());
        // Most of a small patch round where a point of the ground is drawn is of the kind
        // asked for (a citizen's dot or a name may cover a little of it).
        auto mostly = [&](const Vector3& world, auto kind) {
            const auto p = platform::CameraProjection::worldToScreen(*camera, world, {kWidth, kHeight});
            if (!p) return false;
            int yes = 0, all = 0;
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx, ++all)
                    if (kind(at(shot, p->x + dx, kHeight - p->y + dy))) ++yes;
            return yes * 10 >= all * 6;
        };
        auto grey = [](float lo, float hi) {
            return [lo, hi](const Color& c) {
                return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.06f && c.r > lo && c.r < hi;
            };
        };
        const auto road = grey(0.2f, 0.45f);
        const auto pavement = grey(0.5f, 0.8f);
        const auto grass = [](const Color& c) { return c.g > c.r + 0.1f && c.g > c.b + 0.15f; };
        const auto stone = [](const Color& c) { return c.r > c.g + 0.03f && c.g > c.b + 0.05f; };
        const auto water = [](const Color& c) { return c.b > c.r + 0.3f && c.b > c.g + 0.15f; };
        // The house stands at (8, 8), 6 m square: a pavement along its walls, then the street.
        // (West and south of it: the walls lean away from the camera over the other sides.)
        EXPECT_TRUE(mostly(Vector3{4, 0, 8}, pavement)) << "pavement west of the house";
        EXPECT_TRUE(mostly(Vector3{8, 0, 4}, pavement)) << "pavement south of the house";
        EXPECT_TRUE(mostly(Vector3{8, 0, 16.5f}, road)) << "street north of the house";
        EXPECT_TRUE(mostly(Vector3{1.5f, 0, 8}, road)) << "street west of the house";
        EXPECT_TRUE(mostly(Vector3{0, 0, -7}, stone)) << "the anchor's square";
        EXPECT_TRUE(mostly(Vector3{-15, 0, 0}, grass)) << "grass";
        EXPECT_TRUE(mostly(Vector3{-8, 0.4f, 8}, water)) << "the pond";
        // The tree's crown, darker than the grass round it.
        const auto crown = platform::CameraProjection::worldToScreen(*camera, {-12, 4, -12}, {kWidth, kHeight});
        ASSERT_TRUE(crown.has_value());
        const Color leaves = at(shot, crown->x, kHeight - crown->y);
        EXPECT_TRUE(grass(leaves) || leaves.g > leaves.r) << "green";
        EXPECT_FALSE(near(leaves, at(shot, crown->x + 20, kHeight - crown->y), 0.04f)) << "not the grass";
    }
    crowd::resetClassWideState();
}

TEST(TownViewerRunTest, AScreenshotRunOverTheTownSavesItsLastFrameAndTheReport) {
    crowd::resetClassWideState();
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
    testing_support::TempDir dir;
    const std::string shot = (dir.path() / "town.png").string();
    const std::string report = (dir.path() / "report").string();
    std::ostringstream out, err;
    folkvale::CommandLine program(out, err, false);
    program.setViewRunner(TownViewer::run);
    const int status =
        program.run({"folkvale", "view", "--citizens", "8", "--quiet", "--report", report,
                     "--width", std::to_string(kWidth), "--height", std::to_string(kHeight),
                     "--frames", "4", "--screenshot", shot});
    ASSERT_EQ(status, folkvale::CommandLine::kOk) << err.str();
    EXPECT_TRUE(out.str().empty());

    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    const platform::Screenshot loaded{w, h, std::vector<std::uint8_t>(pixels, pixels + w * h * 4)};
    stbi_image_free(pixels);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < loaded.rgba.size(); i += 4 * 7)
        colours.insert(loaded.rgba[i] << 16 | loaded.rgba[i + 1] << 8 | loaded.rgba[i + 2]);
    EXPECT_GE(colours.size(), 6u) << "the picture is blank";
    // The town seen whole: it covers a good part of the picture, with grass between its
    // streets.
    const Color background{0.19f, 0.30f, 0.47f, 1.0f};
    int town = 0;
    int grass = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = loaded.pixel(x, y);
            if (!near(c, background, 0.03f)) ++town;
            if (c.g > c.r + 0.08f && c.g > c.b + 0.08f) ++grass;
        }
    EXPECT_GT(town, w * h * 45 / 100);
    EXPECT_GT(grass, w * h / 50);

    for (const char* file : {"summary.json", "timeline.csv", "debug.log", "map.png"})
        EXPECT_TRUE(fs::exists(fs::path(report) / file)) << file;

    // A picture that cannot be written is the command's failure; the report is still made.
    const std::string nowhere = (dir.path() / "missing" / "town.png").string();
    fs::remove_all(report);
    folkvale::CommandLine again(out, err, false);
    again.setViewRunner(TownViewer::run);
    const std::string yard = dir.write("Yard.json", folkvale_test::yardScene(2)).string();
    EXPECT_EQ(again.run({"folkvale", "view", "--scene", yard, "--quiet", "--minutes", "0.01",
                         "--report", report, "--width", "240", "--height", "200", "--frames", "1",
                         "--screenshot", nowhere}),
              folkvale::CommandLine::kFailed);
    EXPECT_NE(err.str().find("--screenshot: \"" + nowhere + "\" could not be written"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::exists(fs::path(report) / "summary.json"));
}

TEST(TownViewerRunTest, WithoutAWindowTheRunFailsButStillLeavesItsReport) {
    crowd::resetClassWideState();
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
    ::setenv("SDL_VIDEODRIVER", "none_such", 1);  // no display SDL can use
    testing_support::TempDir dir;
    const std::string report = (dir.path() / "report").string();
    std::ostringstream out, err;
    folkvale::CommandLine program(out, err, false);
    program.setViewRunner(TownViewer::run);
    const std::string yard = dir.write("Yard.json", folkvale_test::yardScene(2)).string();
    // The video driver set above holds for the whole process. It is cleared straight after this
    // call, before the checks, so that later window tests can open theirs.
    const int status = program.run({"folkvale", "view", "--scene", yard, "--quiet", "--minutes",
                                    "0.01", "--report", report, "--frames", "1"});
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, folkvale::CommandLine::kFailed);
    // The yard runs its own two citizens, made within the run: nothing else is said.
    EXPECT_EQ(err.str(), "folkvale view: no window could be opened (see the report's debug.log)\n");
    EXPECT_TRUE(fs::exists(fs::path(report) / "summary.json"));
    // The message sends the user to this log, so the cause has to be found in it.
    std::ifstream log(fs::path(report) / "debug.log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("[error] Window: no video display"), std::string::npos) << text;
}

namespace {

// Without a display SDL would fall back to drawing off-screen: a window nobody sees, and
// without --frames one that never closes.
TEST(TownViewerDisplayTest, WithoutADisplayViewFailsAtOnceSayingSoAndWritesNothing) {
    crowd::resetClassWideState();
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    testing_support::TempDir dir;
    folkvale::ViewOptions options;
    options.run.scene = dir.write("Yard.json", folkvale_test::yardScene(5)).string();
    options.run.quiet = true;
    options.run.report = (dir.path() / "report").string();
    options.frames = 10;
    std::ostringstream out;
    folkvale::Simulation run(options.run, out, false);
    std::string error;
    ASSERT_TRUE(run.prepare(error)) << error;
    EXPECT_EQ(TownViewer::run(run, options, error), folkvale::CommandLine::kFailed);
    EXPECT_EQ(error.rfind("no display", 0), 0u) << error;
    EXPECT_FALSE(fs::exists(dir.path() / "report"));
    crowd::resetClassWideState();
}

}  // namespace
