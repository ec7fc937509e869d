/*
 * Walks the scene tree to lay out the user interface, hands pointer input to the current
 * EventSystem and gives the registry the names of the UI components. Input runs no layout of its
 * own and relies on the rects left by an earlier pass.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleRenderer.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace fp {

namespace {
// The order matters: an object takes its own position, then its groups place the children, and
// only then are the children visited, since their rects derive from the parent's. An inactive
// object ends the walk for its whole subtree.
void layoutTree(SceneObject& o) {
  if (!o.activeSelf()) return;
  if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) c->refresh();
  if (auto* rt = o.getComponent<RectTransform>()) rt->applyLayout();
  o.forEachComponent<LayoutGroup>([](LayoutGroup& g) {
    if (g.enabled()) g.setLayout();
  });
  for (auto& ch : o.children()) layoutTree(*ch);
}
}  // namespace

void UiSystem::layout(Engine& engine) {
  engine.forEachRoot([](SceneObject& r) { layoutTree(r); });
}

void UiSystem::input(Engine&) {
  // The tree was laid out after the last frame's late updates (or on the scene load).
  if (EventSystem* es = EventSystem::current()) es->process();
}

void registerUiComponents() {
  auto& reg = ComponentRegistry::get();
  reg.add<Canvas>("Canvas");
  reg.add<CanvasScaler>("CanvasScaler");
  reg.add<RectTransform>("RectTransform");
  reg.add<Image>("Image");
  reg.add<RawImage>("RawImage");
  reg.add<Text>("Text");
  reg.add<Button>("Button");
  reg.add<VerticalLayoutGroup>("VerticalLayoutGroup");
  reg.add<GridLayoutGroup>("GridLayoutGroup");
  reg.add<EventSystem>("EventSystem");
  reg.add<ParticleRenderer>("ParticleRenderer");
}

}  // namespace fp
