/*
 * Draws simulated adverts and banners over the window with ImGui, and turns mouse presses into
 * closing, skipping or banner clicks. press and draw both ask top for the advert to show and take
 * their rectangles from layout and banners, so with the same screen size a button reacts where it
 * is seen. Rectangles have y up and are converted for ImGui, whose y runs down. A click spans two
 * calls of press, and the members about the pressed target carry it from one to the other.
 */
#include "platform/window/advert_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "platform/ads/primary_ad_network.hpp"
#include "platform/ads/primary_banner_view.hpp"
#include "platform/ads/simulated_ad_network.hpp"
#include "platform/core/world.hpp"
#include "platform/window/imgui_draw.hpp"

namespace platform {
namespace {

constexpr float kMargin = 12.0f;
constexpr float kButtonWidth = 84.0f;
constexpr float kButtonHeight = 32.0f;
constexpr float kBarHeight = 10.0f;

// A line of text centred across the screen, its top this far below the screen's top.
void centred(ImDrawList& list, const std::string& text, float size, float screenWidth, float y,
             const Color& color) {
    ImFont* font = ImGui::GetFont();
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
    // Text wider than the screen gets a negative x and runs off both sides equally.
    list.AddText(font, size, ImVec2((screenWidth - width) * 0.5f, y), toImGui(color), begin, end);
}

// The rectangle is in y-up screen units, so the screen height is needed to turn it over for ImGui.
// The label is centred by its measured size and is not clipped to the button.
void button(ImDrawList& list, const Rect& rect, const std::string& label, float screenHeight) {
    list.AddRectFilled(topLeft(rect, screenHeight), bottomRight(rect, screenHeight),
                       toImGui(AdvertPanel::kButtonColor), 4.0f);
    ImFont* font = ImGui::GetFont();
    const float size = 18.0f;
    const char* begin = label.c_str();
    const char* end = begin + label.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const ImVec2 corner = topLeft(rect, screenHeight);
    list.AddText(font, size,
                 ImVec2(corner.x + (rect.width - extent.x) * 0.5f,
                        corner.y + (rect.height - extent.y) * 0.5f),
                 toImGui(Color::black()), begin, end);
}

}  // namespace

void AdvertPanel::holdAdverts(const World& world) {
    // Networks that have since been destroyed are dropped here, so repeated calls do not pile up
    // dead references.
    std::erase_if(held_, [](const Ref<ads::SimulatedAdNetwork>& n) { return !n; });
    for (ads::SimulatedAdNetwork* network : world.findObjectsOfType<ads::SimulatedAdNetwork>()) {
        // A network already on hold is either in held_ from an earlier call or was set so
        // elsewhere. Leaving it out of held_ means release does not switch off a hold that this
        // panel did not set.
        if (network->holdUntilDismissed) continue;
        network->holdUntilDismissed = true;
        held_.emplace_back(network);
    }
}

void AdvertPanel::release() {
    for (const auto& network : held_)
        if (network) network->holdUntilDismissed = false;
    held_.clear();
}

// Picks the advert shown last across the networks, or nullopt when there is none. On equal times
// the later one in the search wins: with times 3, 5 and 5 it is the second 5.
std::optional<AdvertPanel::Showing> AdvertPanel::top(const World& world) {
    std::optional<Showing> best;
    for (ads::SimulatedAdNetwork* network : world.findObjectsOfType<ads::SimulatedAdNetwork>())
        for (const ads::ShownAdvert& advert : network->shownAdverts())
            if (!best || advert.shownAt >= best->advert.shownAt) best = Showing{network, advert};
    return best;
}

// On an 800 by 600 screen the close button is at (704, 556), the skip button at (704, 12), and the
// progress bar at (24, 56), 752 wide. The bar starts 12 above the skip button's top edge.
AdvertPanel::Layout AdvertPanel::layout(const Vector2& screenSize) {
    const float w = screenSize.x;
    const float h = screenSize.y;
    Layout l;
    l.panel = {0.0f, 0.0f, w, h};
    l.closeButton = {w - kMargin - kButtonWidth, h - kMargin - kButtonHeight, kButtonWidth,
                     kButtonHeight};
    l.skipButton = {w - kMargin - kButtonWidth, kMargin, kButtonWidth, kButtonHeight};
    l.progressBar = {2.0f * kMargin, 2.0f * kMargin + kButtonHeight,
                     std::max(0.0f, w - 4.0f * kMargin), kBarHeight};
    return l;
}

// Close answers only once the advert has ended and Skip only before that, so at most one of the
// two buttons is live at a given time.
AdvertPanel::Target AdvertPanel::targetAt(const Showing& showing, double now, const Layout& layout,
                                          const Vector2& point) {
    const bool ended = showing.advert.ended(now);
    if (ended && layout.closeButton.contains(point)) return Target::Close;
    if (!ended && layout.skipButton.contains(point)) return Target::Skip;
    return Target::None;
}

std::vector<AdvertPanel::Banner> AdvertPanel::banners(const World& world,
                                                      const Vector2& screenSize) {
    std::vector<Banner> out;
    for (const ads::PrimaryAdNetwork* network : world.findObjectsOfType<ads::PrimaryAdNetwork>())
        for (auto& view : network->visibleBanners()) {
            // A banner larger than the screen is cut down to it. One of 320 by 50 on an 800 by 600
            // screen lies at x 240, with y 550 at the top or 0 at the bottom.
            const float width = std::min(static_cast<float>(view->size().width), screenSize.x);
            const float height = std::min(static_cast<float>(view->size().height), screenSize.y);
            const float y = view->position() == ads::AdPosition::Top ? screenSize.y - height : 0.0f;
            // The view is moved from here, so its size and position are read beforehand.
            out.push_back({std::move(view),
                           {(screenSize.x - width) * 0.5f, y, width, height},
                           std::string(network->networkName())});
        }
    return out;
}

// The point is in the same y-up units as the rectangles. The result tells whether the press was
// taken; false comes only from the banner path.
bool AdvertPanel::press(const World& world, const Vector2& screenSize, const Vector2& point,
                        int button, bool down) {
    const std::optional<Showing> showing = top(world);
    // A left release still goes to the panel if its advert vanished after the press, so that
    // pressing_ gets cleared.
    if (showing || (button == 0 && !down && pressing_))
        return pressPanel(world, screenSize, point, button, down, showing);
    return pressBanner(world, screenSize, point, button, down);
}

bool AdvertPanel::pressBanner(const World& world, const Vector2& screenSize, const Vector2& point,
                              int button, bool down) {
    std::shared_ptr<ads::PrimaryBannerView> hit;
    for (const Banner& banner : banners(world, screenSize))
        if (banner.rect.contains(point)) hit = banner.view;  // the last drawn is on top
    // A release that ends a press begun on a banner is taken even when the pointer has left the
    // banner.
    if (!hit && !(button == 0 && !down && pressingBanner_)) return false;
    // Other buttons over a banner are taken but do nothing.
    if (button != 0) return true;
    if (down) {
        pressingBanner_ = true;
        pressedBanner_ = hit;
        return true;
    }
    pressingBanner_ = false;
    // The banner is held weakly between press and release: if it was destroyed meanwhile, lock
    // gives null and no click follows.
    const auto pressed = pressedBanner_.lock();
    pressedBanner_.reset();
    // Press and release must be over the same banner, so dragging from one to another clicks
    // neither.
    if (hit && pressed == hit) hit->click();
    return true;
}

bool AdvertPanel::pressPanel(const World& world, const Vector2& screenSize, const Vector2& point,
                             int button, bool down, const std::optional<Showing>& showing) {
    // While an advert is up, other buttons are swallowed wherever they land.
    if (button != 0) return true;
    if (down) {
        pressing_ = true;
        // showing has a value here: press lets an empty one through only for a left release.
        pressed_ = targetAt(*showing, world.time().realtimeSinceStartup, layout(screenSize), point);
        pressedNetwork_ = showing->network;
        pressedAdvert_ = showing->advert.id;
        return true;
    }
    // A click is a press and release over the same button of the same advert.
    const Target pressed = pressed_;
    // Cleared before the checks below, so each way out leaves no press pending.
    pressing_ = false;
    pressed_ = Target::None;
    if (!showing || pressed == Target::None || pressedNetwork_ != showing->network ||
        pressedAdvert_ != showing->advert.id)
        return true;
    // The target is worked out afresh at release time. A press on Skip that is released after the
    // advert has ended finds no Skip target and dismisses nothing.
    if (targetAt(*showing, world.time().realtimeSinceStartup, layout(screenSize), point) != pressed)
        return true;
    showing->network->dismiss(showing->advert.id, pressed == Target::Close ? ads::AdvertEnd::Close
                                                                           : ads::AdvertEnd::Skip);
    return true;
}

// Uses the foreground list, which ImGui draws above its windows. Banners come first and the
// full-screen panel after them, so an open advert is painted over the banners.
void AdvertPanel::draw(const World& world, const Vector2& screenSize) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float h = screenSize.y;
    for (const Banner& banner : banners(world, screenSize)) {
        list.AddRectFilled(topLeft(banner.rect, h), bottomRight(banner.rect, h),
                           toImGui(kBannerColor));
        list.AddRect(topLeft(banner.rect, h), bottomRight(banner.rect, h), toImGui(Color::gray()));
        // Turned into a distance from the top: a banner 50 high at the bottom of a 600 high screen
        // has its middle at 575, and its two lines start at 561 and 576.
        const float middle = h - banner.rect.center().y;
        const Color ink{0.2f, 0.2f, 0.2f, 1.0f};
        centred(list, banner.network, 13.0f, screenSize.x, middle - 14.0f, ink);
        centred(list, "Advertisement", 13.0f, screenSize.x, middle + 1.0f, ink);
    }

    const std::optional<Showing> showing = top(world);
    if (!showing) return;
    const Layout l = layout(screenSize);
    const double now = world.time().realtimeSinceStartup;
    list.AddRectFilled(topLeft(l.panel, h), bottomRight(l.panel, h), toImGui(kPanelColor));

    const Color light{0.92f, 0.92f, 0.92f, 1.0f};
    const Color dim{0.65f, 0.65f, 0.68f, 1.0f};
    // From here y counts down from the top, as centred expects. At height 600 the name starts at
    // 192, the word below it at 226 and a location at 250.
    float y = h * 0.32f;
    centred(list, std::string(showing->network->networkName()), 26.0f, screenSize.x, y, light);
    y += 34.0f;
    centred(list, "Advertisement", 18.0f, screenSize.x, y, dim);
    if (!showing->advert.location.empty()) {
        y += 24.0f;
        centred(list, showing->advert.location, 18.0f, screenSize.x, y, dim);
    }

    if (showing->advert.isVideo()) {
        const Rect bar = l.progressBar;
        list.AddRectFilled(topLeft(bar, h), bottomRight(bar, h), toImGui(dim));
        Rect done = bar;
        // A quarter of the way through, a bar 752 wide is filled for 188. At zero progress nothing
        // is drawn for it.
        done.width *= showing->advert.progress(now);
        if (done.width > 0.0f)
            list.AddRectFilled(topLeft(done, h), bottomRight(done, h), toImGui(kProgressColor));
    }
    // The same test on the same clock as in targetAt, so the button drawn is the one that answers.
    if (showing->advert.ended(now))
        button(list, l.closeButton, "Close", h);
    else
        button(list, l.skipButton, "Skip", h);
}

}  // namespace platform
