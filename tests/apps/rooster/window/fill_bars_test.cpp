// Every filling bar of every shipped scene is drawn at its fill amount: the health bars, the
// farm's build bar and the loading bar shrink and grow on the screen, not only in memory.
#include <vector>

#include "platform/core/scene_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/image.hpp"
#include "rooster_window_test.hpp"

using namespace rooster_window_test;

namespace {

class FillBarsTest : public RoosterWindowTest {
  protected:
    // The bar's drawn share along its fill direction: the columns (or rows) of its rectangle
    // whose pixels change, in most places, when only the bar is hidden.
    float drawnShare(platform::Image& bar, const platform::Rect& r) {
        const auto [shown, hidden] = shownAndHidden([&bar](bool on) { bar.setEnabled(on); });
        const bool across = bar.fillMethod() == platform::Image::FillMethod::Horizontal;
        const int lines = static_cast<int>(across ? r.width : r.height);
        const int length = static_cast<int>(across ? r.height : r.width);
        int drawn = 0;
        for (int i = 0; i < lines; ++i) {
            const platform::Rect line =
                across ? platform::Rect{r.x + static_cast<float>(i), r.y, 1.0f, r.height}
                       : platform::Rect{r.x, r.y + static_cast<float>(i), r.width, 1.0f};
            if (changed(shown, hidden, line) * 2 > length) ++drawn;
        }
        return lines > 0 ? static_cast<float>(drawn) / static_cast<float>(lines) : 0.0f;
    }
};

}  // namespace

TEST_F(FillBarsTest, EveryFillingBarOfEverySceneIsDrawnAtItsFillAmount) {
    int bars = 0;
    for (const std::string& name : platform::SceneManager::buildScenes()) {
        SCOPED_TRACE(name);
        open(name);
        if (name == "Gameplay")
            waitUntilDrawn("ObjectivePanel", 4.0);  // the city fades in
        else
            shoot();
        closeAdvert();
        std::vector<platform::Ref<platform::Image>> filled;
        for (auto* o : world().allObjects())
            if (auto* image = o->getComponent<platform::Image>();
                image && image->type() == platform::Image::Type::Filled &&
                image->fillMethod() != platform::Image::FillMethod::Radial360)
                filled.emplace_back(image);
        for (auto& bar : filled) {
            if (!bar) continue;
            SCOPED_TRACE(bar->gameObject().name());
            // A bar behind a closed panel is shown for the measurement.
            for (platform::Transform* t = &bar->transform(); t; t = t->parent())
                t->gameObject().setActive(true);
            ++bars;
            for (float amount : {1.0f, 0.6f, 0.25f, 0.0f}) {
                bar->setFillAmount(amount);  // drawn with the world standing, so no script refills it
                const platform::Rect r = rectOf(bar->gameObject().name());
                ASSERT_GT(r.width, 8.0f);
                ASSERT_GT(r.height, 2.0f);
                const float share = drawnShare(*bar, r);
                const float axis = bar->fillMethod() == platform::Image::FillMethod::Horizontal
                                       ? r.width
                                       : r.height;
                EXPECT_NEAR(share, amount, 0.03f + 2.0f / axis) << "fill " << amount;
            }
        }
    }
    // The arena's two health bars, the farm's build bar and the loading bar at least.
    EXPECT_GE(bars, 4);
}
