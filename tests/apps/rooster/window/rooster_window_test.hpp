#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "apps/rooster/game_session.hpp"
#include "apps/rooster/game_window.hpp"
#include "game/class_wide.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/ads/simulated_ad_network.hpp"
#include "platform/window/advert_panel.hpp"
#include "platform/window/front_end_client.hpp"
#include "platform/ui/image.hpp"
#include "platform/window/ui_renderer.hpp"
#include "support/window_events.hpp"
#include "support/world_test.hpp"

namespace rooster_window_test {

// The game in a small hidden window, its progress in a folder of the test's own. Frames are
// drawn one at a time; where the game only waits (a splash, a loading screen) the World is
// stepped without drawing, so a test stays quick also with software OpenGL.
class RoosterWindowTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 300;
    // The window's size; a test fixture may ask for another before SetUp.
    int width = kWidth;
    int height = kHeight;
    platform::Vector2 screen() const {
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "No display: the window tests run under Xvfb (./dev test starts one)";
        game::resetClassWideState();
        session = std::make_unique<rooster::GameSession>(dir.path() / "data", 1);
        platform::FrontEndOptions options;
        options.width = width;
        options.height = height;
        options.visible = false;
        options.frames = 1;  // no pacing to the display
        window = std::make_unique<rooster::GameWindow>(*session, options);
        ASSERT_TRUE(window->isOpen());
    }
    void TearDown() override {
        window.reset();
        session.reset();
        game::resetClassWideState();
    }

    platform::World& world() { return session->world(); }
    std::string scene() { return world().sceneManager().activeScene().name; }

    void open(const std::string& name) {
        std::string error;
        ASSERT_TRUE(session->start(name, error)) << error;
    }
    // One frame drawn, and the picture.
    platform::Screenshot shoot() {
        EXPECT_TRUE(window->frame());
        return window->capture();
    }
    // Game time passing without drawing.
    void skip(double seconds) { session->runFrames(static_cast<int>(seconds * 60.0)); }
    // Steps (without drawing) until the named scene is open, at most `seconds` of game time,
    // then draws its first frame.
    void waitFor(const std::string& name, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && scene() != name; ++i) world().step();
        ASSERT_EQ(scene(), name);
        shoot();
    }
    // Frames until the picture shows the element uncovered (a screen fading in, a panel
    // growing or coming up): on the screen, with its own colour at the inner corners of its
    // rectangle. At most `seconds` of game time, a picture every few frames.
    void waitUntilDrawn(const std::string& name, double seconds) {
        constexpr int kStride = 4;
        for (int i = 0; i < static_cast<int>(seconds * 60.0); i += kStride) {
            if (drawnUncovered(name, shoot())) return;
            session->runFrames(kStride - 1);
        }
        FAIL() << name << " is not drawn uncovered within " << seconds << " s in " << scene();
    }
    bool drawnUncovered(const std::string& name, const platform::Screenshot& shot) {
        for (const auto& e : platform::UiRenderer::elements(world(), screen())) {
            if (e.object->name() != name) continue;
            const auto* image = e.object->getComponent<platform::Image>();
            if (!image) return true;
            const platform::Color want = image->color();
            const platform::Rect& r = e.rect;
            constexpr float kInset = 2.0f;
            int matching = 0;
            for (const platform::Vector2 p : {platform::Vector2{r.x + kInset, r.y + kInset},
                                              {r.xMax() - kInset, r.y + kInset},
                                              {r.x + kInset, r.yMax() - kInset},
                                              {r.xMax() - kInset, r.yMax() - kInset}}) {
                const int x = static_cast<int>(p.x);
                const int y = static_cast<int>(p.y);
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const platform::Color c = shot.pixel(x, shot.height - 1 - y);
                matching += std::abs(c.r - want.r) + std::abs(c.g - want.g) +
                                std::abs(c.b - want.b) < 0.03f;
            }
            return matching >= 3;
        }
        return false;
    }

    platform::GameObject& object(const std::string& name) {
        if (name.find('/') != std::string::npos)
            if (auto* o = world().find(name)) return *o;
        for (auto* o : world().allObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object " + name);
    }

    // Where the interface puts an element now: screen pixels, origin bottom-left.
    platform::Rect rectOf(const std::string& name) {
        for (const auto& e : platform::UiRenderer::elements(world(), screen()))
            if (e.object->name() == name) return e.rect;
        ADD_FAILURE() << name << " is not on the screen in " << scene();
        return {};
    }

    // A click of the left button on an element's centre, through the window's events.
    void click(const std::string& name) {
        const platform::Rect r = rectOf(name);
        const int x = static_cast<int>(r.center().x);
        const int y = height - 1 - static_cast<int>(r.center().y);
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
        shoot();
    }
    // A click of the left button at a point of the screen (origin bottom-left).
    void clickAt(const platform::Vector2& point) {
        const int x = static_cast<int>(point.x);
        const int y = height - 1 - static_cast<int>(point.y);
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
        shoot();
    }

    // The frame drawn as it is and again with something hidden (show(false)), the world
    // standing still in between, so nothing but that thing differs; shown again after.
    struct ShownAndHidden {
        platform::Screenshot shown, hidden;
    };
    ShownAndHidden shownAndHidden(const std::function<void(bool)>& show) {
        struct StandStill : platform::FrontEndClient {
            int stepsThisFrame() override { return 0; }
        } still;
        window->frontEnd().setClient(&still);
        ShownAndHidden pictures{shoot(), {}};
        show(false);
        pictures.hidden = shoot();
        show(true);
        window->frontEnd().setClient(nullptr);
        return pictures;
    }
    ShownAndHidden shownAndHidden(const std::string& name) {
        platform::GameObject& o = object(name);
        return shownAndHidden([&o](bool on) { o.setActive(on); });
    }

    // The full-screen advert on top, if any: its network's name and the advert.
    std::optional<platform::AdvertPanel::Showing> advert() {
        return platform::AdvertPanel::top(world());
    }
    // Ends the advert on top as a viewer does: a click on its "Close" button, or on "Skip"
    // for a video still running. False when no advert was up.
    bool closeAdvert() {
        const auto showing = advert();
        if (!showing) return false;
        const auto layout = platform::AdvertPanel::layout(screen());
        const bool ended = showing->advert.ended(world().time().realtimeSinceStartup);
        clickAt((ended ? layout.closeButton : layout.skipButton).center());
        const auto after = advert();
        EXPECT_TRUE(!after || after->advert.id != showing->advert.id ||
                    after->network != showing->network)
            << "the advert stays after a click on its button";
        return true;
    }

    static void pushMouse(Uint32 type, int x, int y) { window_test::pushMouse(type, x, y); }
    static void pushKey(Uint32 type, SDL_Keycode key) { window_test::pushKey(type, key); }

    // Pixels of the rectangle (screen units, origin bottom-left) that differ between two
    // pictures.
    static int changed(const platform::Screenshot& a, const platform::Screenshot& b,
                       const platform::Rect& r) {
        int count = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(a.height, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(a.width, static_cast<int>(r.xMax())); ++x) {
                const platform::Color p = a.pixel(x, a.height - 1 - y);
                const platform::Color q = b.pixel(x, b.height - 1 - y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f)
                    ++count;
            }
        return count;
    }
    static int changed(const platform::Screenshot& a, const platform::Screenshot& b) {
        return changed(a, b,
                       {0.0f, 0.0f, static_cast<float>(a.width), static_cast<float>(a.height)});
    }

    // Distinct colours over a grid of the picture.
    static std::size_t colours(const platform::Screenshot& shot) {
        std::set<std::uint32_t> seen;
        for (int y = 0; y < shot.height; y += 3)
            for (int x = 0; x < shot.width; x += 3) {
                const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
                seen.insert(static_cast<std::uint32_t>(shot.rgba[i]) << 16 |
                            static_cast<std::uint32_t>(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
            }
        return seen.size();
    }

    // The element is drawn where the interface puts it: its region changes when the element
    // is hidden for a frame.
    void expectDrawn(const std::string& name) {
        SCOPED_TRACE(name + " in " + scene());
        const platform::Rect r = rectOf(name);
        EXPECT_GT(r.width, 0.0f);
        EXPECT_GT(r.height, 0.0f);
        const platform::Screenshot shown = shoot();
        platform::GameObject& o = object(name);
        o.setActive(false);
        const platform::Screenshot hidden = shoot();
        o.setActive(true);
        EXPECT_GE(changed(shown, hidden, r), 12) << "nothing of " << name << " is drawn";
        // Nothing outside the element's own region goes with it, beyond what moves from one
        // frame to the next anyway (the city's pedestrians walk on): the frame after, shown
        // again, is compared likewise.
        const platform::Screenshot again = shoot();
        const int moving = changed(shown, again) - changed(shown, again, r);
        EXPECT_LE(changed(shown, hidden) - changed(shown, hidden, r),
                  moving + changed(shown, hidden, r) / 4 + 40);
    }

    testing_support::TempDir dir;
    std::unique_ptr<rooster::GameSession> session;
    std::unique_ptr<rooster::GameWindow> window;
};

}  // namespace rooster_window_test
