#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/shown_advert.hpp"
#include "platform/core/color.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/ui/rect.hpp"

namespace platform {

class World;
namespace ads {
class PrimaryBannerView;
class SimulatedAdNetwork;
}  // namespace ads

// The full-screen advert of a window: while a network of the scene has an interstitial or a
// video on screen, a dark panel covers everything with the network's name, the advert's
// location and, for a video, how far it has run; a close button ends an interstitial or a
// video that ran to its end, a skip button a video before then. The panel takes every press
// while it is up. Banners on screen are strips at the top or bottom edge; a press on one is
// a tap on the banner. Screen units are pixels, origin bottom-left, y up.
class AdvertPanel {
  public:
    struct Layout {
        Rect panel;
        Rect closeButton;
        Rect skipButton;
        Rect progressBar;
    };
    struct Showing {
        ads::SimulatedAdNetwork* network;
        ads::ShownAdvert advert;
    };

    struct Banner {
        std::shared_ptr<ads::PrimaryBannerView> view;
        Rect rect;
        std::string network;  // the network's name
    };

    static constexpr Color kPanelColor{0.07f, 0.07f, 0.09f, 1.0f};
    static constexpr Color kButtonColor{0.85f, 0.85f, 0.85f, 1.0f};
    static constexpr Color kProgressColor{0.95f, 0.75f, 0.2f, 1.0f};
    static constexpr Color kBannerColor{0.97f, 0.95f, 0.88f, 1.0f};

    AdvertPanel() = default;
    ~AdvertPanel() { release(); }
    AdvertPanel(const AdvertPanel&) = delete;
    AdvertPanel& operator=(const AdvertPanel&) = delete;

    // Makes the scene's networks keep their adverts on screen until the viewer ends them.
    // Called every frame, so networks that come later (new objects, a new scene) hold too.
    void holdAdverts(const World& world);
    // The networks it made hold close their adverts by themselves again.
    void release();

    // The advert on top: the one shown last, of any network; none when nothing shows.
    static std::optional<Showing> top(const World& world);
    static Layout layout(const Vector2& screenSize);
    // The banners on screen of the scene's networks, in drawing order: their own size in
    // pixels (no wider than the screen), centred along the edge their position names.
    static std::vector<Banner> banners(const World& world, const Vector2& screenSize);

    // A mouse button went down or up at a point. True when the panel takes it: while an
    // advert shows, or on a banner (and for the release of a left press that began there).
    bool press(const World& world, const Vector2& screenSize, const Vector2& point, int button,
               bool down);

    // Into ImGui's foreground list, over everything else drawn this frame.
    void draw(const World& world, const Vector2& screenSize) const;

  private:
    enum class Target { None, Close, Skip };
    static Target targetAt(const Showing& showing, double now, const Layout& layout,
                           const Vector2& point);
    bool pressPanel(const World& world, const Vector2& screenSize, const Vector2& point, int button,
                    bool down, const std::optional<Showing>& showing);
    bool pressBanner(const World& world, const Vector2& screenSize, const Vector2& point,
                     int button, bool down);

    std::vector<Ref<ads::SimulatedAdNetwork>> held_;
    bool pressing_ = false;  // the left button went down on the panel
    Target pressed_ = Target::None;
    Ref<ads::SimulatedAdNetwork> pressedNetwork_;
    int pressedAdvert_ = 0;
    bool pressingBanner_ = false;
    std::weak_ptr<ads::PrimaryBannerView> pressedBanner_;
};

}  // namespace platform
