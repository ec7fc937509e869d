#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

// Objects with rect transforms are moved by tweens, physics and code; the layout pass must
// follow them instead of pulling them back to their anchored position.
TEST(RectFollowTest, ALayoutPassKeepsAnObjectWhereCodeMovedIt) {
  fp::Engine engine;
  auto* parent = engine.createObject("parent");
  parent->addComponent<fp::RectTransform>()->setSizeDelta({1000, 1000});
  auto* child = engine.createObject("child", parent);
  auto* rt = child->addComponent<fp::RectTransform>();
  rt->setAnchoredPosition({100, 50});
  EXPECT_EQ(child->transform().localPosition(), fp::Vec3(100, 50, 0));
  child->transform().setLocalPosition({300, -20, 0});
  fp::UiSystem::layout(engine);
  EXPECT_EQ(child->transform().localPosition(), fp::Vec3(300, -20, 0));
  EXPECT_EQ(rt->anchoredPosition(), fp::Vec2(300, -20));
  // The parent growing re-anchors from where the object now is.
  parent->getComponent<fp::RectTransform>()->setAnchorMin({0.5f, 0.5f});
  rt->setAnchoredPosition({10, 10});
  EXPECT_EQ(child->transform().localPosition(), fp::Vec3(10, 10, 0));
}

}  // namespace
