#pragma once
// Small builders for the screens the services put up themselves (the consent form) and that the
// game's ad screen reuses: rect-placed images, texts and buttons on an overlay canvas.
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace fp {
class Engine;
class SceneObject;
class Text;
class Image;
class Button;
}  // namespace fp

namespace fp::sdk::ui {

/// Where a child sits: anchors (fractions of the parent), then an offset and a size in canvas units.
struct Place {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};
};
/// The whole parent.
[[nodiscard]] inline Place fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }

/// An object (a root, or a child of parent) with an overlay canvas drawn and hit above lower sorting orders;
/// scaled: 1080 canvas units across the screen, else one canvas unit per pixel.
SceneObject* overlayCanvas(Engine& engine, const std::string& name, int sortingOrder, SceneObject* parent = nullptr,
                           bool scaled = true);
/// A child with a rect only.
SceneObject* rect(Engine& engine, SceneObject* parent, const std::string& name, const Place& place);
/// A plain colour rect; raycast: it takes the pointer (blocking what lies under it).
Image* panel(Engine& engine, SceneObject* parent, const std::string& name, const Place& place, Color color,
             bool raycast = true);
/// A text that does not take the pointer.
Text* label(Engine& engine, SceneObject* parent, const std::string& name, const Place& place, const std::string& text,
            int fontSize, Color color, bool bold = false);
/// A coloured button with a centred caption; onClick runs on each click.
Button* button(Engine& engine, SceneObject* parent, const std::string& name, const Place& place,
               const std::string& caption, Color color, Color captionColor, std::function<void()> onClick);

}  // namespace fp::sdk::ui
