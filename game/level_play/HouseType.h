#pragma once
// Dresses a house in the selected house skin and gives it the tag of its colour.
#include <vector>

#include "game/level_play/Color_Type.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include "platform/physics/BoxCollider2D.h"

namespace game {

class HouseType : public fp::Component {
 public:
  std::vector<fp::Vec2> Collider_Rect;
  Color_Type _color = Color_Type::Green;
  fp::Handle<fp::BoxCollider2D> Collider2d;

  template <class F>
  static void describe(F& f) {
    f.field("Collider_Rect", &HouseType::Collider_Rect).field("_color", &HouseType::_color);
  }

 private:
  void start() override;
};

}  // namespace game
