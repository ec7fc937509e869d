/*
 * Checks how a figure turns the stored skin number into sprites: each part takes the sprite of its
 * own name from the skin's folder, and the first skin's folder serves when the chosen one has no
 * art. The setting must be written before dress() is called, because the figure is dressed as it
 * wakes.
 */
#include <gtest/gtest.h>

#include "game/app_shell/SkinLook.h"
#include "platform/core/AssetLoader.h"
#include "platform/render/SpriteAsset.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

// The test content has walker art for skins 1 and 3 only.
class SkinLookTest : public ::testing::Test {
 protected:
  static GameWorld::Options shell() {
    GameWorld::Options o;
    o.contentRoot = FP_TEST_DATA "/shell";
    return o;
  }
  /// A figure with a body and a head, dressed when it wakes.
  void dress() {
    fp::SceneObject* o = w.engine().createObject("Figure");
    o->setActive(false);
    body = w.engine().createObject("Body", o)->addComponent<fp::Image>();
    head = w.engine().createObject("Head", o)->addComponent<fp::Image>();
    look = o->addComponent<game::SkinLook>();
    // The two lists run in parallel: the part at an index wears the sprite named at the same
    // index.
    look->Parts = {body, head};
    look->PartNames = {"body", "head"};
    o->setActive(true);
  }
  // Sprites are compared by identity, so this relies on the loader handing out the same object for
  // a path already loaded.
  std::shared_ptr<fp::Sprite> art(const std::string& path) {
    return fp::loadAsset<fp::Sprite>(w.engine().resources(), path);
  }

  GameWorld w{shell()};
  fp::Image* body = nullptr;
  fp::Image* head = nullptr;
  game::SkinLook* look = nullptr;
};

TEST_F(SkinLookTest, TheFigureWearsTheSelectedWalkerSkin) {
  // The setting counts from 0 and the folders from 1.
  w.settings().setInt("Player", 2);  // skin 3
  dress();
  EXPECT_EQ(look->folder(), "Art/Characters/Green 3");
  EXPECT_EQ(body->sprite, art("Art/Characters/Green 3/body"));
  EXPECT_EQ(head->sprite, art("Art/Characters/Green 3/head"));
}

TEST_F(SkinLookTest, ASkinWithoutArtFallsBackToTheFirst) {
  w.settings().setInt("Player", 3);  // skin 4: no art in this content
  dress();
  // The fallback changes the reported folder as well as the sprites.
  EXPECT_EQ(look->folder(), "Art/Characters/Green 1");
  EXPECT_EQ(body->sprite, art("Art/Characters/Green 1/body"));
}

}  // namespace
