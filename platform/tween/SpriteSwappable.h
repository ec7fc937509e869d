#pragma once
// Something that shows a sprite by resource path, so an Animator state can swap it without the
// tween library knowing about rendering. Implement it on the component that draws the part.
#include <string>

namespace fp {

class SpriteSwappable {
 public:
  virtual ~SpriteSwappable() = default;
  virtual void setSpritePath(const std::string& path) = 0;  ///< Shows the sprite at this resource path.
};

}  // namespace fp
