// How a house dresses itself on its first frame: the selected house skin picks the sprite and the
// collider, the colour picks the sprite's folder name and the tag.
#include <gtest/gtest.h>

#include <string>

#include "game/level_play/HouseType.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteAsset.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameWorld.h"

namespace {

using game::Color_Type;

struct HouseCase {
  Color_Type colour;
  int skin;  // saved "House", zero-based
  const char* sprite;
  const char* tag;
  fp::Vec2 collider;  // the template's own {10, 20} when the skin has no size of its own
};
void PrintTo(const HouseCase& c, std::ostream* os) { *os << c.sprite; }

class HouseSkinTest : public ::testing::TestWithParam<HouseCase> {};

TEST_P(HouseSkinTest, TheSkinPicksSpriteAndColliderAndTheColourPicksTheTag) {
  const HouseCase c = GetParam();
  fp::test::GameWorld w;
  w.settings().setInt("House", c.skin);
  fp::SceneObject* house = w.engine().createObject("House");
  house->setActive(false);
  house->addComponent<fp::RectTransform>()->setSizeDelta({220, 240});
  auto* image = house->addComponent<fp::Image>();
  auto* box = house->addComponent<fp::BoxCollider2D>();
  box->setSize({10, 20});
  auto* type = house->addComponent<game::HouseType>();
  type->_color = c.colour;
  type->Collider_Rect = {{101, 102}, {111, 112}, {121, 122}, {131, 132}};
  house->setActive(true);
  w.frames(1);

  const auto expected = fp::loadAsset<fp::Sprite>(w.engine().resources(), c.sprite);
  ASSERT_NE(expected, nullptr) << "the shipped art has " << c.sprite;
  EXPECT_EQ(image->sprite, expected);
  EXPECT_EQ(house->tag(), c.tag);
  EXPECT_EQ(house->transform().localScale(), (fp::Vec3{0.7f, 0.7f, 0}));
  EXPECT_EQ(image->rectTransform()->size(), expected->nativeSize()) << "sized to the sprite's pixels";
  EXPECT_EQ(box->size(), c.collider);
}

INSTANTIATE_TEST_SUITE_P(
    Skins, HouseSkinTest,
    ::testing::Values(HouseCase{Color_Type::Blue, 0, "Slicing/House/Blue 1", "BlueMan", {101, 102}},
                      HouseCase{Color_Type::Green, 3, "Slicing/House/Green 4", "GreenMan", {131, 132}},
                      HouseCase{Color_Type::Pink, 1, "Slicing/House/Pink 2", "PinkMan", {111, 112}},
                      HouseCase{Color_Type::Yellow, 2, "Slicing/House/Yellow 3", "YellowMan", {121, 122}},
                      // past the sizes listed: the template's collider stays
                      HouseCase{Color_Type::Yellow, 5, "Slicing/House/Yellow 6", "YellowMan", {10, 20}}));

}  // namespace
