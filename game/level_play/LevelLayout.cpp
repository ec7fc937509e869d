/*
 * Finds the scale and origin that centre a level's board in the free part of the screen. fitLevel
 * gets that part from currentPlayArea, passes it with the board to fitBoard and applies the result
 * to the canvas. currentPlayArea measures the top bar and the banner slots, and playArea does the
 * trimming. Areas are in screen pixels with y growing upwards.
 */
#include "game/level_play/LevelLayout.h"

#include <algorithm>
#include <map>

#include "game/advertising/AdScreen.h"
#include "game/advertising/AdsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

LevelFit fitBoard(const fp::Rect& board, const fp::Rect& area) {
  LevelFit fit;
  // An empty board or area keeps the default fit, scale 1 at the origin, and avoids dividing by
  // zero.
  if (board.width <= 0 || board.height <= 0 || area.width <= 0 || area.height <= 0) return fit;
  // The tighter side decides: a 1080 by 1300 board in a 1080 by 1950 area gives min(1, 1.5) = 1.
  // If that area starts at (0, 0), its centre (540, 975) less the board's centre (0, 50) puts the
  // origin at (540, 925).
  fit.scale = std::min(area.width / board.width, area.height / board.height);
  fit.origin = area.center() - board.center() * fit.scale;
  return fit;
}

fp::Rect playArea(const fp::Rect& safe, float barBottom, float bannerTop) {
  float bottom = safe.yMin(), top = safe.yMax();
  // For a safe area from 0 to 2000, a bar at 1800 and a banner at 150 leave 150 to 1800; a bar at
  // 2100 changes nothing.
  if (barBottom > bottom && barBottom < top) top = barBottom;
  if (bannerTop > bottom && bannerTop < top) bottom = bannerTop;
  return {safe.x, bottom, safe.width, top - bottom};
}

fp::Rect screenRect(const fp::SceneObject& o, const fp::Canvas& canvas) {
  const auto* rt = o.getComponent<fp::RectTransform>();
  if (!rt) return {};
  fp::Vec3 c[4];
  rt->getWorldCorners(c);
  const fp::Camera* cam = canvas.isOverlay() ? nullptr : canvas.renderCamera();
  fp::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const fp::Vec3& w : c) {
    const fp::Vec2 p = cam ? cam->worldToScreenPoint(w).xy() : w.xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {
// The canvas a UI object is drawn through, laid out now: the scene's first frame may come before
// the layout pass.
fp::Canvas* layOutCanvasOf(const fp::SceneObject& o) {
  // The walk up to the root overwrites earlier finds, so the outermost canvas wins over nested
  // ones.
  fp::Canvas* canvas = nullptr;
  for (const fp::SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<fp::Canvas>()) canvas = c;
  if (!canvas) return nullptr;
  canvas->refresh();
  if (auto* rt = canvas->object().getComponent<fp::RectTransform>()) rt->applyLayoutTree();
  return canvas;
}

bool atBottom(BannerPosition p) {
  return p == BannerPosition::Bottom || p == BannerPosition::BottomLeft || p == BannerPosition::BottomRight;
}
}  // namespace

fp::Rect currentPlayArea(const fp::SceneObject* topBar) {
  const fp::Rect safe = fp::Screen::safeArea();
  float barBottom = safe.yMax();
  if (topBar)
    if (fp::Canvas* canvas = layOutCanvasOf(*topBar)) barBottom = screenRect(*topBar, *canvas).yMin();
  // The small banners' slots (stacked when they share a position) are kept clear whether or not a
  // banner has arrived yet: a level never moves once placed.
  float bannerTop = safe.yMin();
  if (AdsManager* ads = AdsManager::Instance) {
    // Height already taken at each position: a second banner at the same position is offset by the
    // first one's height, and the highest top edge counts.
    std::map<BannerPosition, float> stacked;
    for (BannerPosition p : {ads->banner1, ads->banner2}) {
      if (!atBottom(p)) continue;
      const fp::Rect r = AdScreen::bannerRect(fp::sdk::AdSize::banner(), static_cast<fp::sdk::AdPosition>(p), stacked[p]);
      stacked[p] += r.height;
      bannerTop = std::max(bannerTop, r.yMax());
    }
  }
  return playArea(safe, barBottom, bannerTop);
}

void fitLevel(fp::Canvas& levelCanvas, const fp::SceneObject* topBar, const fp::Rect& board) {
  const LevelFit fit = fitBoard(board, currentPlayArea(topBar));
  levelCanvas.fitTo(fit.scale, fit.origin);
}

}  // namespace game
