/*
 * Checks the shop against the real scene and resources rather than a rig built in code. One test
 * walks the item lists of the loaded Shop scene and loads the assets each skin needs, one buys a
 * skin through the wheel, and one starts a level from saved selections to see that the chosen
 * skins arrive there. The settings store links the two sides: the shop saves a number counted from
 * zero, and the level turns it into asset names counted from one.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/level_play/Character.h"
#include "game/level_play/HouseType.h"
#include "game/level_play/PathCreater.h"
#include "game/progress/ShopSpins.h"
#include "game/progress/Spin.h"
#include "game/progress/UnlockItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Prototype.h"
#include "platform/core/SceneManager.h"
#include "platform/render/SpriteAsset.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Image.h"
#include "support/GameWorld.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::GameWorld;

// These words begin the asset names, so their spelling must match the resource files exactly.
constexpr const char* kColours[] = {"Green", "Blue", "Pink", "Yellow"};

TEST(ShopSceneTest, EveryShopItemHasItsWalkerTemplatesAndHouseSpritesInAllFourColours) {
  GameWorld w;
  w.engine().scenes().loadScene("Shop");
  w.frames(2);
  auto* shop = w.engine().findObjectOfType<game::ShopSpins>();
  ASSERT_NE(shop, nullptr);
  ASSERT_GE(shop->Player_Spin_Items.size(), 6u);
  ASSERT_GE(shop->House_Spin_Items.size(), 6u);
  for (auto* items : {&shop->Player_Spin_Items, &shop->House_Spin_Items})
    for (size_t i = 0; i < items->size(); ++i) {
      game::UnlockItem* item = (*items)[i].get();
      ASSERT_NE(item, nullptr) << i;
      // Item numbers start at one while the list index starts at zero: index 0 must hold item 1.
      EXPECT_EQ(item->itemId, int(i) + 1) << "items in skin order";
      // The loop goes through pointers to both lists, so comparing addresses tells which kind is
      // being checked.
      EXPECT_EQ(item->Player, items == &shop->Player_Spin_Items);
      const std::string n = std::to_string(item->itemId);
      for (const char* c : kColours) {
        if (item->Player) {
          std::string error;
          EXPECT_NE(fp::Prototype::loadAsset(w.engine().resources(),
                                             "Prefebs/Characters/" + std::string(c) + "- Character " + n, error),
                    nullptr)
              << error;
        } else {
          EXPECT_NE(fp::loadAsset<fp::Sprite>(w.engine().resources(), "Slicing/House/" + std::string(c) + " " + n),
                    nullptr);
        }
      }
    }
}

TEST(ShopSceneTest, ASpinOnTheShopScreenWinsTheNextSkinAndPaysFromTheBalance) {
  GameWorld w;
  // This is exactly the price of one spin, which is why the balance ends at 0.
  w.settings().setInt("CoinCounter", 100);
  w.engine().scenes().loadScene("Shop");
  w.frames(2);
  auto* shop = w.engine().findObjectOfType<game::ShopSpins>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(w.settings().getInt("SelectPlayer1"), 1);
  EXPECT_EQ(w.settings().getInt("SelectHouse1"), 1);
  game::Spin* wheel = nullptr;
  for (auto* s : w.engine().findObjectsOfType<game::Spin>())
    if (s->spin_Item == game::Spin_Item::Player) wheel = s;
  ASSERT_NE(wheel, nullptr) << "the walker wheel is on when the shop opens";
  ASSERT_NE(wheel->spinButton.get(), nullptr);
  wheel->spinButton.get()->click();
  EXPECT_EQ(w.settings().getInt("CoinCounter"), 0);
  // The prize falls about 5.1 s after the click and the wheel settles 0.2 s later, so 5.6 s covers
  // both.
  w.seconds(5.6);
  EXPECT_EQ(w.settings().getInt("Player2"), 1);
  EXPECT_FALSE(wheel->alreadyRun);
}

TEST(ShopSceneTest, TheSelectedSkinsAreWhatTheNextLevelsWalkersAndHousesLoad) {
  // One green walker and its house; walker skin 3 and house skin 5 selected.
  fp::test::RuleLevel w("walkers", fp::test::RuleLevel::Setup().saved("Player", 2).saved("House", 4));
  // Saved numbers count from zero: Player 2 gives "Character 3", and House 4 gives "Green 5".
  game::PathCreater* d = w.drawer("Green");
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->Character, nullptr);
  EXPECT_EQ(d->Character->object().name(), "Green- Character 3");
  auto* house = w.engine().findObjectOfType<game::HouseType>();
  ASSERT_NE(house, nullptr);
  auto* image = house->object().getComponent<fp::Image>();
  ASSERT_NE(image, nullptr);
  // This compares the sprite object and not its pixels, so it relies on a repeated load of one
  // path giving the same sprite.
  EXPECT_EQ(image->sprite, fp::loadAsset<fp::Sprite>(w.engine().resources(), "Slicing/House/Green 5"));
}

}  // namespace
