#pragma once
// A rectangle laid out inside its parent's rectangle. Anchors are fractions of the parent
// rect; the object's origin is its pivot. Each layout pass (and each setter) puts the
// object's local position at
//   anchorRect.min + anchorRect.size * pivot + anchoredPosition
// with size = anchorRect.size + sizeDelta (anchorRect = the anchors' part of the parent rect).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

namespace fp {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  [[nodiscard]] Vec2 anchorMin() const { return anchorMin_; }
  [[nodiscard]] Vec2 anchorMax() const { return anchorMax_; }
  [[nodiscard]] Vec2 pivot() const { return pivot_; }
  [[nodiscard]] Vec2 sizeDelta() const { return sizeDelta_; }
  [[nodiscard]] Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchorMin(Vec2 v);            ///< Lower-left anchor, fractions of the parent rect.
  void setAnchorMax(Vec2 v);            ///< Upper-right anchor.
  void setPivot(Vec2 v);                ///< Origin inside the own rect, (0,0) bottom left.
  void setSizeDelta(Vec2 v);            ///< Size minus the anchors' span.
  void setAnchoredPosition(Vec2 v);     ///< Pivot offset from the anchor reference point.
  /// Sets the size along an axis keeping the current anchors (sizeDelta absorbs the difference).
  void setSizeWithCurrentAnchors(Axis axis, float size);

  /// The rectangle in local units: (-pivot * size, size).
  [[nodiscard]] Rect rect() const;
  /// Width and height in local units.
  [[nodiscard]] Vec2 size() const;
  /// The parent's rect transform, or null.
  [[nodiscard]] RectTransform* parentRect() const;
  /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void getWorldCorners(Vec3 out[4]) const;
  /// Puts the object's local position where the anchors say; a root is left alone.
  void applyLayout();
  /// applyLayout here and in every descendant with a rect transform, parents first.
  void applyLayoutTree();

  void awake() override { applyLayout(); }

  template <class F>
  static void describe(F& f) {
    f.template property<Vec2>("anchorMin", [](RectTransform& r, Vec2 v) { r.setAnchorMin(v); })
        .template property<Vec2>("anchorMax", [](RectTransform& r, Vec2 v) { r.setAnchorMax(v); })
        .template property<Vec2>("pivot", [](RectTransform& r, Vec2 v) { r.setPivot(v); })
        .template property<Vec2>("sizeDelta", [](RectTransform& r, Vec2 v) { r.setSizeDelta(v); })
        .template property<Vec2>("anchoredPosition", [](RectTransform& r, Vec2 v) { r.setAnchoredPosition(v); });
  }

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_{};
  Vec2 applied_{};        // local position the last layout pass gave the object
  bool laidOut_ = false;  // applied_ is meaningful
  // The parent's rect transform found at tree epoch parentAt_: sizes and layout ask up the chain.
  mutable RectTransform* parent_ = nullptr;
  mutable uint64_t parentAt_ = UINT64_MAX;
};

}  // namespace fp
