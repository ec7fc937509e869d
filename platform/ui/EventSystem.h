#pragma once
// Delivers the pointer to UI objects. Each frame it takes Input's events in order:
//  - down: the topmost graphic under the pointer (raycastTarget, active, in an enabled canvas;
//    overlay canvases above camera canvases, then higher sorting order, then later in the
//    hierarchy) is hit; onPointerDown goes to the first object from the hit up its parents
//    with a PointerDownHandler. Drag and up go to the nearest object with those handlers.
//  - move while held: one onDrag per frame to the drag receiver chosen at the press.
//  - up: onPointerUp to the up receiver chosen at the press; onPointerClick when the click
//    receiver under the pointer now is the one chosen at the press.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEventData.h"

namespace fp {

class Graphic;

class EventSystem : public Component {
 public:
  /// The enabled event system of the scene (the first enabled), or null.
  [[nodiscard]] static EventSystem* current();

  /// The object under a screen pixel that would take the pointer (its graphic's object), or null.
  [[nodiscard]] SceneObject* raycast(Vec2 px) const;
  /// Every hit graphic under px, topmost first.
  [[nodiscard]] std::vector<Graphic*> raycastAll(Vec2 px) const;
  /// The last object that received a press or click, or null.
  [[nodiscard]] SceneObject* selectedObject() const { return selected_.get(); }
  void setSelectedObject(SceneObject* o) { selected_ = o; }  ///< Changes the selection.
  /// Handles this frame's Input events; called by the UI system in the input phase.
  void process();

  void onEnable() override;
  void onDisable() override;

 private:
  void pressAt(Vec2 px);
  void dragTo(Vec2 px);
  void releaseAt(Vec2 px);

  PointerEventData data_;
  Handle<SceneObject> downTarget_, dragTarget_, upTarget_, clickTarget_;
  Handle<SceneObject> selected_;
  bool held_ = false;
  bool movedSinceDrag_ = false;
  Vec2 lastDragPosition_;
};

}  // namespace fp
