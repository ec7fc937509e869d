#pragma once
// What the player sees of the ads service: the banners on screen at their positions and sizes
// (density-independent units scaled by the screen's density; banners sharing a position stack
// outwards from the edge), and the full-screen ad over everything, clearly a test advertisement,
// with its close control and countdown. A tap on a banner opens the advertiser's page (a labelled
// test page over everything, closed at once). While a full-screen ad or page is up it takes every
// touch, so the game underneath gets none.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Rect.h"
#include "platform/sdk/AdObjects.h"
#include "platform/sdk/AdTypes.h"

namespace fp {
class Text;
class Button;
class Image;
class Sprite;
}  // namespace fp

namespace game {

class AdScreen : public fp::Component {
 public:
  /// Pixels per density-independent unit on the current screen.
  [[nodiscard]] static float density();
  /// Where a banner of size sits on the screen, in pixels (bottom-left origin); stackIndex moves it
  /// away from its edge past the banners placed before it at the same position.
  [[nodiscard]] static fp::Rect bannerRect(fp::sdk::AdSize size, fp::sdk::AdPosition position, float stackOffsetPx = 0);
  /// The player's tap on the close control.
  void Close();
  /// The player's tap on the banner drawn in slot `i` (oldest banner on screen first).
  void TapBanner(size_t i);
  /// Rects of the banners drawn this frame, in pixels.
  [[nodiscard]] const std::vector<fp::Rect>& bannerRects() const { return rects_; }

 private:
  struct BannerSlot {
    fp::Handle<fp::SceneObject> root;
    fp::Handle<fp::Image> art;
    std::weak_ptr<fp::sdk::BannerView> banner;  // drawn there this frame
  };
  void awake() override;
  void lateUpdate() override;
  void buildFullScreen();
  BannerSlot& slot(size_t i);
  void layoutBanners();
  void layoutFullScreen();

  fp::Handle<fp::SceneObject> bannerCanvas_;
  std::shared_ptr<fp::Sprite> bannerArt_, mediumArt_;  // one drawing each: a banner is a single cached raster
  std::vector<BannerSlot> slots_;
  std::vector<fp::Rect> rects_;
  fp::Handle<fp::SceneObject> fullScreen_;
  fp::Handle<fp::Text> title_, body_, progress_, closeCaption_;
  fp::Handle<fp::SceneObject> closeButton_;
  fp::Handle<fp::Image> progressBar_;
};

}  // namespace game
