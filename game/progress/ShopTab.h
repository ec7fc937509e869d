#pragma once
// A tab button of the shop screen: its click shows this tab's objects (its wheel, its marker)
// and hides the other tab's. The shop manager switches the tab buttons off while a spin runs.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

class ShopTab : public fp::Component {
 public:
  std::vector<fp::Handle<fp::SceneObject>> Show;  ///< Switched on by the click.
  std::vector<fp::Handle<fp::SceneObject>> Hide;  ///< Switched off by the click, before Show comes on.

  template <class F>
  static void describe(F& f) {
    f.field("Show", &ShopTab::Show).field("Hide", &ShopTab::Hide);
  }

  /// Opens this tab, as its click does.
  void Open();

 private:
  void start() override;
};

}  // namespace game
