#pragma once
// A simpler view of one level button: its tile, its stars (from the "StarsLevel" keys) and a lock.
// Nothing in the game earns stars, so the menu's panel shows levels without them.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteAsset.h"
#include "platform/ui/Image.h"

namespace game {

class LevelItem : public fp::Component {
 public:
  int index = 0;                                     ///< Position of the item on its page, from 0.
  std::vector<fp::Handle<fp::Image>> Stars;          ///< The star images.
  std::vector<std::shared_ptr<fp::Sprite>> Star_Sp;  ///< 0: star not earned, 1: star earned.
  fp::Handle<fp::SceneObject> lockObj;               ///< Shown on a level that is not done.

  template <class F>
  static void describe(F& f) {
    f.field("index", &LevelItem::index)
        .field("Stars", &LevelItem::Stars)
        .field("Star_Sp", &LevelItem::Star_Sp)
        .field("lockObj", &LevelItem::lockObj);
  }

  /// The item's level number when pages hold 8 items: page x 8 + index + 1.
  int index_give(int page);
  /// Shows one level's state: its tile, its earned stars when done, the lock when not.
  void RefreshItem(bool isDone, std::shared_ptr<fp::Sprite> Level_sp, int level);
};

}  // namespace game
