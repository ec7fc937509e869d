#pragma once
// A sprite stretched over its rect, or only part of it (filled: loading bars, timers).
#include <memory>

#include "platform/core/EnumNames.h"
#include "platform/render/SpriteAsset.h"
#include "platform/ui/Graphic.h"

namespace fp {

enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
  static constexpr std::array<const char*, 2> names{"Simple", "Filled"};
};
enum class ImageFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<ImageFillMethod> {
  static constexpr std::array<const char*, 5> names{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;                        ///< The art; without one a plain colour rect.
  ImageType type = ImageType::Simple;                    ///< Whole or filled.
  ImageFillMethod fillMethod = ImageFillMethod::Horizontal;  ///< Shape of the filled part.
  int fillOrigin = 0;                                    ///< Start side or corner (see FillSpec).
  bool fillClockwise = true;                             ///< Sweep direction of radial fills.
  bool preserveAspect = false;                           ///< Fit the art inside the rect keeping its shape.

  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  /// Visible fraction of a filled image, clamped to 0..1.
  void setFillAmount(float f);
  /// Sizes the rect to the sprite's native pixel size (in canvas units).
  void setNativeSize();
  void setSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }  ///< Replaces the art.

  void draw(Renderer& renderer, const Affine2D& worldToPixels) override;

  template <class F>
  static void describe(F& f) {
    Graphic::describe(f);
    f.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .template property<float>("fillAmount", [](Image& i, float v) { i.setFillAmount(v); });
  }

 private:
  float fillAmount_ = 1;
};

}  // namespace fp
