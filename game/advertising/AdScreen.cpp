/*
 * Draws the state of the ads service, which it reads afresh in each late update instead of
 * listening for changes. Banners are drawn through a pool of reusable slots, one per banner on
 * screen, and the full-screen ad through a single object tree built at awake and switched on while
 * a session exists. Taps travel the other way: they are passed to the service, and the picture
 * follows on a later update once the service's state has changed.
 */
#include "game/advertising/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/render/SpriteAsset.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkUi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
namespace ui = fp::sdk::ui;
using fp::sdk::AdFormat;
using fp::sdk::AdPosition;
using fp::sdk::Sdk;

constexpr fp::Color kBadge{0.98f, 0.76f, 0.18f, 1};
constexpr fp::Color kInk{0.13f, 0.16f, 0.22f, 1};
constexpr fp::Color kBackdrop{0.09f, 0.13f, 0.22f, 1};
constexpr fp::Color kCard{0.16f, 0.22f, 0.36f, 1};
constexpr fp::Color kWhite{1, 1, 1, 1};
constexpr fp::Color kClose{0.3f, 0.34f, 0.42f, 1};

bool atTop(AdPosition p) { return p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight; }
bool atBottom(AdPosition p) {
  return p == AdPosition::Bottom || p == AdPosition::BottomLeft || p == AdPosition::BottomRight;
}

// A banner has a title too, because tapping one opens a full-screen page. Its case leaves the
// switch and takes the final return.
std::string formatTitle(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    case AdFormat::AppOpen: return "App open";
    case AdFormat::Banner: break;
  }
  return "Banner: the advertiser's page";
}

// Anchors and pivot at the bottom-left corner make the anchored position equal to the rect's
// minimum corner. The early return leaves the transform untouched when nothing moved, which is the
// usual case from frame to frame.
void place(fp::SceneObject& o, const fp::Rect& r) {
  auto* rt = o.getComponent<fp::RectTransform>();
  if (rt->sizeDelta() == r.size() && rt->anchoredPosition() == r.min() && rt->pivot() == fp::Vec2{0, 0}) return;
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({0, 0});
  rt->setPivot({0, 0});
  rt->setSizeDelta(r.size());
  rt->setAnchoredPosition(r.min());
}
}  // namespace

// With 480 dpi, a screen 1080 pixels wide gives min(3, 3.375) = 3, while one 720 wide gives min(3,
// 2.25) = 2.25, so 320 units still fit.
float AdScreen::density() {
  // Density-independent units, but never wider than the screen: a standard banner spans at most its width.
  return std::min(fp::Screen::dpi() / 160.0f, float(fp::Screen::width()) / 320.0f);
}

// Starts centred on both axes, then lets the position override x, y or both. For a safe area of
// 1080 by 2400 at the origin and density 3, a 320 by 50 banner is 960 by 150 pixels: Bottom puts
// it at x 60, y 0, and Top at y 2250. The stack offset affects top and bottom positions only.
fp::Rect AdScreen::bannerRect(fp::sdk::AdSize size, AdPosition position, float stackOffsetPx) {
  const float d = density();
  const float w = std::round(float(size.width) * d), h = std::round(float(size.height) * d);
  const fp::Rect safe = fp::Screen::safeArea();
  float x = safe.x + (safe.width - w) / 2;
  float y = safe.y + (safe.height - h) / 2;
  if (position == AdPosition::TopLeft || position == AdPosition::BottomLeft) x = safe.x;
  if (position == AdPosition::TopRight || position == AdPosition::BottomRight) x = safe.xMax() - w;
  if (atTop(position)) y = safe.yMax() - h - stackOffsetPx;
  if (atBottom(position)) y = safe.y + stackOffsetPx;
  return {x, y, w, h};
}

void AdScreen::awake() {
  fp::Engine& e = engine();
  bannerCanvas_ = ui::overlayCanvas(e, "Banners", 900, &object(), false);
  std::string error;
  bannerArt_ = fp::loadSpriteAsset(e.resources(), "Art/Ads/banner", error);
  mediumArt_ = fp::loadSpriteAsset(e.resources(), "Art/Ads/medium_rectangle", error);
  // A failed load is logged and leaves that sprite null; the screen is still built.
  if (!bannerArt_ || !mediumArt_) fp::log::error("AdScreen: " + error);
  buildFullScreen();
}

// Builds the tree once and leaves it inactive. The texts that vary start empty and are filled by
// layoutFullScreen, which relies on the handles stored here.
void AdScreen::buildFullScreen() {
  fp::Engine& e = engine();
  fp::SceneObject* root = ui::overlayCanvas(e, "Full Screen Ad", 1000, &object());
  fullScreen_ = root;
  ui::panel(e, root, "Backdrop", ui::fill(), kBackdrop);  // takes every touch while the ad is up
  // The controls keep inside the safe area: no close button under a notch.
  const fp::Rect safe = fp::Screen::safeArea();
  const fp::Vec2 screen{float(fp::Screen::width()), float(fp::Screen::height())};
  fp::SceneObject* area = ui::rect(e, root, "Safe Area", ui::fill());
  auto* art = area->getComponent<fp::RectTransform>();
  // Anchors are fractions of the parent, so pixels are divided by the screen size: a safe area
  // starting at 120 of 2400 pixels gives 0.05.
  art->setAnchorMin({safe.x / screen.x, safe.y / screen.y});
  art->setAnchorMax({safe.xMax() / screen.x, safe.yMax() / screen.y});
  ui::panel(e, area, "Badge", {{0, 1}, {0, 1}, {150, -90}, {220, 76}}, kBadge, false);
  ui::label(e, area, "Badge Text", {{0, 1}, {0, 1}, {150, -90}, {220, 76}}, "TEST AD", 40, kInk, true);
  fp::SceneObject* card =
      &ui::panel(e, root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 900}}, kCard, false)->object();
  ui::label(e, card, "Heading", {{0.5f, 1}, {0.5f, 1}, {0, -120}, {820, 100}}, "Test advertisement", 64, kWhite, true);
  title_ = ui::label(e, card, "Format", {{0.5f, 1}, {0.5f, 1}, {0, -230}, {820, 80}}, "", 48, kBadge, true);
  body_ = ui::label(e, card, "Body", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {800, 360}}, "", 40, kWhite);
  progress_ = ui::label(e, area, "Progress", {{0.5f, 0}, {0.5f, 0}, {0, 260}, {900, 90}}, "", 44, kWhite, true);
  ui::panel(e, area, "Progress Back", {{0.5f, 0}, {0.5f, 0}, {0, 190}, {800, 24}}, kClose, false);
  fp::Image* bar = ui::panel(e, area, "Progress Bar", {{0.5f, 0}, {0.5f, 0}, {0, 190}, {800, 24}}, kBadge, false);
  // A filled image shows only a share of its width, which lets the progress be set as a number
  // from 0 to 1 without resizing the bar.
  bar->type = fp::ImageType::Filled;
  bar->fillMethod = fp::ImageFillMethod::Horizontal;
  progressBar_ = bar;
  fp::Button* close = ui::button(e, area, "Close", {{1, 1}, {1, 1}, {-110, -110}, {140, 140}}, "X", kClose, kWhite,
                                 [h = fp::Handle<AdScreen>(this)] {
                                   if (AdScreen* s = h.get()) s->Close();
                                 });
  closeButton_ = &close->object();
  // Depends on the button's caption being its first child. The caption is kept because it also
  // serves as the countdown.
  closeCaption_ = close->object().child(0)->getComponent<fp::Text>();
  root->setActive(false);
}

void AdScreen::Close() { Sdk::ads().closeFullScreen(); }

// The slot holds its banner weakly, so a tap that comes after the banner is gone does nothing.
void AdScreen::TapBanner(size_t i) {
  if (i >= slots_.size()) return;
  if (auto b = slots_[i].banner.lock()) Sdk::ads().tapBanner(*b);
}

// Grows the pool until slot i exists. Slots are never removed, which keeps the index captured by
// each tap listener valid. Growing may move the vector's storage, so a returned reference must not
// be held across another call.
AdScreen::BannerSlot& AdScreen::slot(size_t i) {
  while (slots_.size() <= i) {
    const size_t index = slots_.size();
    fp::Image* art = ui::panel(engine(), bannerCanvas_.get(), "Banner " + std::to_string(index), ui::fill(), kWhite);
    auto* tap = art->object().addComponent<fp::Button>();
    tap->onClick.addListener([h = fp::Handle<AdScreen>(this), index] {
      if (AdScreen* s = h.get()) s->TapBanner(index);
    });
    slots_.push_back({&art->object(), art, {}});
  }
  return slots_[i];
}

// Gives the i-th banner on screen the i-th slot, so a slot can change banner between frames and
// everything about it is set again.
void AdScreen::layoutBanners() {
  rects_.clear();
  std::map<AdPosition, float> stacked;  // pixels already taken at each position
  const auto banners = Sdk::ads().bannersOnScreen();
  for (size_t i = 0; i < banners.size(); ++i) {
    const auto& b = *banners[i];
    // The offset is read before this banner's height is added. Two banners 150 pixels high at
    // Bottom therefore sit 0 and 150 pixels above the safe area's lower edge.
    const fp::Rect r = bannerRect(b.size(), b.position(), stacked[b.position()]);
    stacked[b.position()] += r.height;
    rects_.push_back(r);
    BannerSlot& s = slot(i);
    s.banner = banners[i];
    fp::SceneObject* o = s.root.get();
    if (!o->activeSelf()) o->setActive(true);
    place(*o, r);
    // Height in units, not pixels, selects the drawing: 50 takes the banner art and 250 the medium
    // rectangle.
    if (fp::Image* art = s.art.get(); art && art->sprite != (b.size().height > 100 ? mediumArt_ : bannerArt_))
      art->sprite = b.size().height > 100 ? mediumArt_ : bannerArt_;
  }
  // Slots beyond the current banners are emptied and hidden, ready for reuse.
  for (size_t i = banners.size(); i < slots_.size(); ++i) {
    slots_[i].banner.reset();
    if (fp::SceneObject* o = slots_[i].root.get(); o && o->activeSelf()) o->setActive(false);
  }
}

void AdScreen::layoutFullScreen() {
  fp::SceneObject* root = fullScreen_.get();
  if (!root) return;
  const auto session = Sdk::ads().fullScreenSession();
  // Active state is written only when it differs, so an unchanged session does not toggle the
  // tree.
  if (root->activeSelf() != session.has_value()) root->setActive(session.has_value());
  if (!session) return;
  const auto& s = *session;
  title_->text = formatTitle(s.format);
  if (s.rewarded)
    body_->text = s.format == AdFormat::Rewarded
                      ? "Watch this test video to the end to earn your reward. Closing it early pays nothing."
                      : "A rewarded test advertisement. Your reward comes when it closes.";
  else if (s.format == AdFormat::Banner)
    body_->text = "You tapped a test banner. This is where the advertiser's page opens. Close it to go back to the game.";
  else
    body_->text = "This is where an advertiser's full-screen ad appears. Close it to go back to the game.";
  // Rounded up, so the count reaches 0 only at the end: 5 s long with 1.2 s elapsed shows 4. The
  // lower bound of 0 covers an elapsed time past the length.
  const int left = int(std::ceil(std::max(0.0, s.length - s.elapsed)));
  if (s.rewarded)
    progress_->text =
        s.rewardEarned ? "Reward earned! Close the ad to collect it." : "Reward in " + std::to_string(left) + " s";
  else
    progress_->text = "";
  if (fp::Image* bar = progressBar_.get()) {
    bar->object().setActive(s.rewarded);
    // A length of zero counts as complete, which avoids dividing by it.
    bar->setFillAmount(s.length > 0 ? float(std::min(1.0, s.elapsed / s.length)) : 1.0f);
    if (fp::SceneObject* back = bar->object().parent()->find("Progress Back")) back->setActive(s.rewarded);
  }
  const bool closable = s.closable();
  // Until the ad may be closed the button shows whole seconds, 2.1 reading as 3, and takes no
  // taps.
  closeCaption_->text = closable ? "X" : std::to_string(int(std::ceil(s.secondsUntilClosable())));
  if (auto* b = closeButton_.get()->getComponent<fp::Button>()) b->setInteractable(closable);
}

void AdScreen::lateUpdate() {
  layoutBanners();
  layoutFullScreen();
}

}  // namespace game
