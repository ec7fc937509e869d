/*
 * Builds UI trees in layers: each placed element starts as an object with a RectTransform, panels
 * and labels add one graphic to it, and a button is a panel with a Button component and a label
 * inside. An overlay canvas supplies the root that the other builders take as parent. Objects are
 * created through the engine; the pointers returned are for further setup, and nothing here keeps
 * them.
 */
#include "platform/sdk/SdkUi.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fp::sdk::ui {

SceneObject* overlayCanvas(Engine& engine, const std::string& name, int sortingOrder, SceneObject* parent,
                           bool scaled) {
  SceneObject* root = engine.createObject(name, parent);
  root->addComponent<RectTransform>();
  if (scaled) root->addComponent<CanvasScaler>();  // 1080 x 1920 reference, matched on width
  auto* canvas = root->addComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  // Comes after the mode and sorting order are set, so the refresh sees their final values.
  canvas->refresh();
  return root;
}

SceneObject* rect(Engine& engine, SceneObject* parent, const std::string& name, const Place& place) {
  SceneObject* o = engine.createObject(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->setAnchorMin(place.anchorMin);
  rt->setAnchorMax(place.anchorMax);
  rt->setSizeDelta(place.size);
  rt->setAnchoredPosition(place.position);
  return o;
}

Image* panel(Engine& engine, SceneObject* parent, const std::string& name, const Place& place, Color color,
             bool raycast) {
  auto* img = rect(engine, parent, name, place)->addComponent<Image>();
  img->color = color;
  img->raycastTarget = raycast;
  return img;
}

Text* label(Engine& engine, SceneObject* parent, const std::string& name, const Place& place, const std::string& text,
            int fontSize, Color color, bool bold) {
  auto* t = rect(engine, parent, name, place)->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

Button* button(Engine& engine, SceneObject* parent, const std::string& name, const Place& place,
               const std::string& caption, Color color, Color captionColor, std::function<void()> onClick) {
  Image* bg = panel(engine, parent, name, place, color);
  // The Button shares the object of its background, which takes the pointer by default; the
  // caption does not, so it cannot catch a click meant for the button.
  auto* b = bg->object().addComponent<Button>();
  b->onClick.addListener(std::move(onClick));
  // The caption is 42% of the height in place.size, cut to a whole number: 120 gives 50. A
  // stretched place with size zero would give font size 0.
  label(engine, &bg->object(), "Caption", fill(), caption, int(place.size.y * 0.42f), captionColor, true);
  return b;
}

}  // namespace fp::sdk::ui
