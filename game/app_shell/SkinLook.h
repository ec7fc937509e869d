#pragma once
// Dresses a figure made of walker parts (the loading screen's walker) in the walker skin the
// player has selected ("Player"), as the levels' walkers are.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace game {

class SkinLook : public fp::Component {
 public:
  std::string Colour = "Green";              ///< The walker colour whose art is used.
  std::vector<fp::Handle<fp::Image>> Parts;  ///< The figure's part images.
  std::vector<std::string> PartNames;        ///< Each part's art file in a skin's folder ("body", "leg" ...).

  template <class F>
  static void describe(F& f) {
    f.field("Colour", &SkinLook::Colour).field("Parts", &SkinLook::Parts).field("PartNames", &SkinLook::PartNames);
  }

  /// The art folder of the selected skin ("Art/Characters/Green 3"); skin 1's when that skin has no art.
  [[nodiscard]] std::string folder() const;

 private:
  void awake() override;
};

}  // namespace game
