#pragma once
// The Drawing Lab: a screen with one area per alternative drawer, for trying them by hand. The two
// polled drawers would both take every press on the screen, so the lab lets a press reach only
// the one whose area it lands in; and it shows, as dots, the points each drawer records, which
// no drawer shows itself.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace game {

class DrawLine;
class DrawPath;
class LineDraw;
class PathCreator;

class DrawingLab : public fp::Component {
 public:
  fp::Handle<DrawPath> drawPath;
  fp::Handle<DrawLine> drawLine;
  fp::Handle<LineDraw> lineDraw;
  fp::Handle<PathCreator> pathCreator;
  fp::Handle<fp::Graphic> drawLineArea;  ///< Presses inside go to drawLine.
  fp::Handle<fp::Graphic> lineDrawArea;  ///< Presses inside go to lineDraw.
  std::shared_ptr<fp::Sprite> dot;       ///< Marks a recorded point.
  float dotSize = 0.1f;                  ///< World units.
  fp::Color dotColor{};                  ///< Tint of the dots.

  template <class F>
  static void describe(F& f) {
    f.field("drawPath", &DrawingLab::drawPath)
        .field("drawLine", &DrawingLab::drawLine)
        .field("lineDraw", &DrawingLab::lineDraw)
        .field("pathCreator", &DrawingLab::pathCreator)
        .field("drawLineArea", &DrawingLab::drawLineArea)
        .field("lineDrawArea", &DrawingLab::lineDrawArea)
        .field("dot", &DrawingLab::dot)
        .field("dotSize", &DrawingLab::dotSize)
        .field("dotColor", &DrawingLab::dotColor);
  }

  /// True when the screen pixel lies in the area.
  [[nodiscard]] static bool inArea(const fp::Graphic* area, fp::Vec2 px);

 private:
  /// Dots for one drawer's recorded points, reused from frame to frame.
  struct Dots {
    fp::Handle<fp::SceneObject> holder;
    std::vector<fp::Handle<fp::SceneObject>> marks;
  };

  void update() override;
  void lateUpdate() override;
  void show(Dots& dots, const std::vector<fp::Vec2>& points, int sortingOrder);

  Dots pathDots_, lineDots_, creatorDots_;
};

}  // namespace game
