#pragma once
// One item of the cross-promotion panel: a picture that opens its game's link when tapped.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"

namespace game {

class LoadCp : public fp::Component {
 public:
  fp::Handle<fp::RawImage> RawImage;  ///< Shows the picture.
  fp::Handle<fp::Button> Click;       ///< Opens the link.
  std::string link;                   ///< The link to open, as it arrived (a trailing line break included).
  std::shared_ptr<fp::Texture> Texture;

  template <class F>
  static void describe(F& f) {
    f.field("RawImage", &LoadCp::RawImage).field("Click", &LoadCp::Click);
  }

  /// Puts the picture on the raw image and makes the button open the link.
  void Set_Data();
  /// Hands the link to the device's opener; only web and store addresses are opened.
  void OpenLink();
};

}  // namespace game
