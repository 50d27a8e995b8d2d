// On a small window the advert banner takes a good part of the screen: every panel, dialogue
// and control of every screen is laid out in what it leaves, shown or not; only backdrops and
// covers reach under it.
#include <string>
#include <vector>

#include "game/adverts/ad_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/rect_transform.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class BannerLayoutTest : public RoosterWindowTest {
  protected:
    static bool meet(const platform::Rect& a, const platform::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
    // Every object of the screen's canvases shown, hidden panels too.
    void showEverything() {
        for (auto* o : world().allObjects())
            if (o->getComponent<platform::RectTransform>()) o->setActive(true);
    }
};

}  // namespace

TEST_F(BannerLayoutTest, NoPanelOfAnyScreenMeetsTheBannerAtTheSmallestWindow) {
    ASSERT_EQ(width, 480);
    ASSERT_EQ(height, 300);
    for (const std::string& name : rooster::GameSession::scenes()) {
        SCOPED_TRACE(name);
        open(name);
        shoot();
        closeAdvert();
        if (game::AdManager::instance) game::AdManager::instance->ShowBanner();
        shoot();
        const auto banners = platform::AdvertPanel::banners(world(), screen());
        ASSERT_FALSE(banners.empty()) << "no banner shows";
        showEverything();
        for (const auto& e : platform::UiRenderer::elements(world(), screen())) {
            const auto* layout = e.object->getComponent<platform::RectTransform>();
            if (layout->coversCanvas()) continue;
            for (const auto& banner : banners)
                EXPECT_FALSE(meet(e.rect, banner.rect))
                    << e.object->name() << " at " << e.rect.x << ", " << e.rect.y << " ("
                    << e.rect.width << " by " << e.rect.height << ") meets the banner";
        }
    }
}
