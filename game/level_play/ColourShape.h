#pragma once
// Colour-blind play: each walker colour also has a shape of its own (Art/Shapes/<Colour>), shown
// as a badge on the walker and on its house and as marks along its drawn line and hint line.
// The saved key "ColourShapes" switches it: 0 (also never written) = shown, 1 = hidden; it is
// read when a level starts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level_play/Color_Type.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Drawable.h"
#include "platform/render/SpriteAsset.h"

namespace fp {
class Engine;
class SceneObject;
}  // namespace fp

namespace game {

inline constexpr const char* kColourShapesKey = "ColourShapes";
/// Name of the badge object put on a walker or a house.
inline constexpr const char* kShapeBadgeName = "Colour Shape";

/// Where and how big the badges sit: on a walker's chest (its own units, before the walker's
/// scale) and on a house's wall above the door (the house's units, before its 0.7).
inline constexpr fp::Vec2 kWalkerBadgeAt{-6, 8};
inline constexpr float kWalkerBadgeSize = 76;
inline constexpr fp::Vec2 kHouseBadgeAt{0, 6};
inline constexpr float kHouseBadgeSize = 84;

/// Whether the saved setting shows the shapes (read it when a level loads, not mid-level).
[[nodiscard]] bool colourShapesShown();
/// The setting as the level holding `o` read it when it loaded; the saved one outside a level.
[[nodiscard]] bool colourShapesOn(const fp::SceneObject& o);
/// The resource path of a colour's shape.
[[nodiscard]] std::string colourShapePath(Color_Type colour);
/// The colour a walker or drawer is named for ("Green Drawer"); empty for thieves, guards and the rest.
[[nodiscard]] std::optional<Color_Type> colourOfName(const std::string& name);
/// The walker colour a line is drawn in, by hue (hint lines are the colour lightened towards
/// white); empty for greys and whites.
[[nodiscard]] std::optional<Color_Type> colourOfLine(fp::Color c);

/// Puts a badge of colour's shape, `size` canvas units wide, at `at` in under's local space.
fp::SceneObject* addShapeBadge(fp::Engine& engine, fp::SceneObject& under, Color_Type colour, fp::Vec2 at,
                               float size);

/// Marks of one shape at even steps along the LineRenderer on the same object, drawn just over
/// the line; they follow the line as it is drawn.
class ColourShapeTrail : public fp::Component, public fp::Drawable {
 public:
  Color_Type colour = Color_Type::Green;
  std::shared_ptr<fp::Sprite> sprite;

  /// Gives the trail its colour and shape art.
  void setColour(fp::Engine& engine, Color_Type c);
  /// Mark size and spacing in world units, from the line's width.
  [[nodiscard]] float markSize() const;
  [[nodiscard]] float spacing() const { return markSize() * 4; }
  /// World positions of the marks: along the line every spacing(), starting half a step in.
  [[nodiscard]] std::vector<fp::Vec2> markPoints() const;
  /// The same into out (cleared first), which keeps its capacity: drawing allocates nothing.
  void collectMarks(std::vector<fp::Vec2>& out) const;

  [[nodiscard]] fp::DrawOrder drawOrder() const override;
  void draw(fp::Renderer& renderer, const fp::Affine2D& worldToPixels) override;

 private:
  void awake() override;
  [[nodiscard]] const fp::LineRenderer* line() const { return line_.get(); }

  // Found once as the trail is added: a lookup per draw would make drawing change what the
  // object's component lookups remember (and allocate).
  fp::Handle<fp::LineRenderer> line_;
  std::vector<fp::Vec2> marks_;  // reused by every draw
  static constexpr size_t kMarksRoom = 128;
};

/// Adds a trail to a line of a walker colour (no-op for other lines).
ColourShapeTrail* addShapeTrail(fp::Engine& engine, fp::SceneObject& lineObject, Color_Type colour);

}  // namespace game
