#pragma once
// A shop screen built like the authored one: a counter screen, the shop manager with its walker
// and house items (each a button with a background, a lock and particles), one wheel per tab,
// the tab buttons and the reward button.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoinRig.h"
#include "game/progress/ShopSpins.h"
#include "game/progress/Spin.h"
#include "game/progress/UnlockItem.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace gametest {

inline std::shared_ptr<fp::Sprite> solid(std::uint8_t r) {
  std::vector<std::uint8_t> rgba{r, 0, 0, 255};
  return fp::Sprite::fromPixels(1, 1, rgba);
}

class ShopTest : public CoinTest {
 protected:
  static constexpr int kPrice = 100;

  struct Item {
    game::UnlockItem* item = nullptr;
    fp::Button* button = nullptr;
    fp::Image* bg = nullptr;
    fp::SceneObject* lock = nullptr;
    fp::ParticleSystem* particles = nullptr;
  };

  ShopTest() {
    // Effects without clips: each request is logged with its number, so tests read which were asked for.
    for (auto& clip : sound.manager->SoundClips) clip.reset();
    counters = openScreen();
  }

  /// Builds the shop with `walkers` and `houses` skins and opens it on the walker tab.
  void openShop(int walkers = 6, int houses = 6) {
    counters.object->setActive(false);  // the counter screen opens anew with the balance the test set
    counters.object->setActive(true);
    root = engine.createObject("Shop");
    root->setActive(false);
    shop = root->addComponent<game::ShopSpins>();
    fp::SceneObject* tabs = engine.createObject("Tabs", root);
    walkerTab = engine.createObject("Walkers", tabs)->addComponent<fp::Button>();
    houseTab = engine.createObject("Houses", tabs)->addComponent<fp::Button>();
    shop->TopButtons = {walkerTab, houseTab};
    reward = engine.createObject("Reward", root)->addComponent<fp::Button>();
    reward->transform().setPosition({-3, -6, 0});
    shop->spinRewardButton = reward;
    for (int i = 1; i <= walkers; ++i) walker.push_back(makeItem("Walker Items", i, true));
    for (int i = 1; i <= houses; ++i) house.push_back(makeItem("House Items", i, false));
    walkerWheel = makeWheel("Walker Wheel", game::Spin_Item::Player, true);
    houseWheel = makeWheel("House Wheel", game::Spin_Item::House, false);
    root->setActive(true);
    engine.runFrames(1);
  }

  Item makeItem(const std::string& grid, int id, bool player) {
    fp::SceneObject* parent = root->find(grid);
    if (!parent) parent = engine.createObject(grid, root);
    Item it;
    fp::SceneObject* o = engine.createObject((player ? "Walker " : "House ") + std::to_string(id), parent);
    it.bg = o->addComponent<fp::Image>();
    it.bg->sprite = locked;
    it.button = o->addComponent<fp::Button>();
    it.particles = o->addComponent<fp::ParticleSystem>();
    it.lock = engine.createObject("Lock", o);
    it.item = o->addComponent<game::UnlockItem>();
    it.item->Spin = shop;
    it.item->Bg_img = it.bg;
    it.item->Lock = it.lock;
    it.item->particle = it.particles;
    it.item->sp_Img = {selected, owned};
    it.item->itemId = id;
    it.item->Player = player;
    it.item->House = !player;
    (player ? shop->Player_Spin_Items : shop->House_Spin_Items).emplace_back(it.item);
    return it;
  }

  game::Spin* makeWheel(const std::string& name, game::Spin_Item kind, bool active) {
    fp::SceneObject* o = engine.createObject(name, root);
    o->setActive(active);
    auto* wheel = o->addComponent<game::Spin>();
    wheel->spinButton = engine.createObject("Spin Button", o)->addComponent<fp::Button>();
    fp::SceneObject* tag = engine.createObject("Price", o);
    wheel->Spin_Tag = tag->addComponent<fp::Text>();
    wheel->spinRewardButton = reward;
    wheel->Spin_price = kPrice;
    wheel->spin_Item = kind;
    wheel->Manager = shop;
    return wheel;
  }

  [[nodiscard]] int key(const std::string& k) const { return store->getInt(k); }
  /// How often effect `i` was asked for since the capture began.
  [[nodiscard]] int played(int i) const { return log.count("SoundManager: no clip for effect " + std::to_string(i)); }
  [[nodiscard]] static int itemIdOf(const fp::Handle<game::UnlockItem>& h) { return h.get() ? h.get()->itemId : 0; }
  [[nodiscard]] std::vector<int> left(game::Spin_Item kind) {
    std::vector<int> ids;
    for (auto& h : shop->listOf(kind)) ids.push_back(itemIdOf(h));
    return ids;
  }
  void ownWalkers(std::initializer_list<int> ids) {
    for (int id : ids) store->setInt("Player" + std::to_string(id), 1);
  }
  void seconds(double s) { engine.runFrames(int(s * 60 + 0.5)); }

  fp::LogCapture log;
  gametest::Screen counters;
  std::shared_ptr<fp::Sprite> locked = solid(1), selected = solid(2), owned = solid(3);
  fp::SceneObject* root = nullptr;
  game::ShopSpins* shop = nullptr;
  fp::Button* walkerTab = nullptr;
  fp::Button* houseTab = nullptr;
  fp::Button* reward = nullptr;
  std::vector<Item> walker, house;
  game::Spin* walkerWheel = nullptr;
  game::Spin* houseWheel = nullptr;
};

}  // namespace gametest
