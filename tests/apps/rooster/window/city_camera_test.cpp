// The city's camera keeps the whole player in the picture, below the advert banner, whether
// it walks away from the camera, towards it or across, played with the arrow keys.
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class CityCameraTest : public RoosterWindowTest {
  protected:
    // Feet, head and shoulders of the player, on the screen and below the banner.
    void expectWholePlayerInFrame(const char* walk, int frame) {
        const platform::Camera* camera = platform::Camera::main(world());
        ASSERT_NE(camera, nullptr);
        float top = static_cast<float>(height);
        for (const auto& banner : platform::AdvertPanel::banners(world(), screen()))
            if (banner.rect.yMax() >= static_cast<float>(height) - 1.0f) top = std::min(top, banner.rect.y);
        const platform::Transform& body = object("Player").transform();
        for (const platform::Vector3 offset :
             {platform::Vector3{0, 0, 0}, platform::Vector3{0, 1.8f, 0},
              body.right() * 0.35f + platform::Vector3{0, 1.5f, 0},
              body.right() * -0.35f + platform::Vector3{0, 1.5f, 0}}) {
            const auto p = platform::CameraProjection::worldToScreen(*camera, body.position() + offset, screen());
            ASSERT_TRUE(p.has_value()) << walk << ", frame " << frame << ": behind the camera";
            ASSERT_TRUE(p->x >= 0 && p->x <= static_cast<float>(width) && p->y >= 0 && p->y <= top)
                << walk << ", frame " << frame << ": a point " << offset.y
                << " above the feet is drawn at " << p->x << ", " << p->y << " (banner from " << top
                << ")";
        }
    }
    void hold(SDL_Keycode key, const char* walk, int frames) {
        pushKey(SDL_KEYDOWN, key);
        for (int i = 0; i < frames; ++i) {
            shoot();
            expectWholePlayerInFrame(walk, i);
            if (HasFatalFailure()) break;
        }
        pushKey(SDL_KEYUP, key);
    }
};

}  // namespace

TEST_F(CityCameraTest, TheWholePlayerStaysInFrameBelowTheBanner) {
    open("Gameplay");
    ASSERT_NO_FATAL_FAILURE(waitUntilDrawn("ObjectivePanel", 4.0));  // the black cover fades
    click("ObjectiveOk");
    for (int i = 0; i < 30; ++i) shoot();  // the camera settles
    expectWholePlayerInFrame("standing", 0);
    hold(SDLK_UP, "walking away", 90);
    hold(SDLK_DOWN, "walking towards the camera", 120);
    hold(SDLK_LEFT, "walking across", 60);
    hold(SDLK_RIGHT, "walking back across", 60);
}
