#pragma once
// The UI's place in the frame: in the input phase it lays out every canvas and lets the event
// system deliver the pointer; after late updates it lays out again so drawing sees final rects.
// Add it after InputSystem and before RenderSystem.
#include "platform/core/System.h"

namespace fp {

class Engine;

class UiSystem : public System {
 public:
  void input(Engine& engine) override;
  void afterLateUpdate(Engine& engine) override { layout(engine); }
  void sceneLoaded(Engine& engine) override { layout(engine); }
  /// Drives every canvas root, runs layout groups and applies rect transforms, parents first.
  static void layout(Engine& engine);
};

/// Registers every UI component (Canvas, CanvasScaler, RectTransform, Image, RawImage, Text,
/// Button, VerticalLayoutGroup, GridLayoutGroup, EventSystem) with the component registry.
void registerUiComponents();

}  // namespace fp
