// The component registry and the loader: every field form, base fields, nested templates,
// references inside a file, and independent instances from one parsed template.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"

namespace fp::test {
namespace {

using Trace = std::vector<std::string>;

// Fixture for the loader tests. The constructor registers the component types and sets the content
// root before the test body runs, because the JSON names types by string and scenes and templates
// by a path relative to that root. take() returns the trace recorded since its last call, so a
// second call shows only what happened in between.
class Loader : public EngineTest {
 protected:
  Loader() {
    registerTestComponents();
    engine.resources().setContentRoot(FP_TEST_DATA "/core");
  }
  // Searches only the top level of the active scene and returns the first match, or nullptr.
  // Children are not seen here; tests reach those through find() on their root. The scene keeps
  // ownership of the object.
  SceneObject* root(const std::string& name) {
    for (auto& r : engine.activeScene().roots())
      if (r->name() == name) return r.get();
    return nullptr;
  }
};

TEST_F(Loader, RegistryKnowsTheFixtureTypesAndTheirFieldsIncludingBaseOnes) {
  const ComponentType* t = ComponentRegistry::get().find("Test.AllFields");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(ComponentRegistry::get().typeOf<AllFields>(), t);
  EXPECT_EQ(ComponentRegistry::get().find("Test.Nope"), nullptr);
  EXPECT_EQ(&ComponentRegistry::get().add<AllFields>("Test.AllFields"), t);  // registering again keeps the first

  // A base's field loads through the derived type; a member set only by a property is no field;
  // whatever the file leaves out keeps the member's own default.
  std::vector<std::string> errors;
  // Three keys take three routes: baseName belongs to the base class, doubled is a property whose
  // setter writes viaSetter, and viaSetter itself is not registered, so the file may not name it.
  auto proto = Prototype::parseText(
      R"({"object": {"name": "A", "components": [{"type": "Test.AllFields", "baseName": "b", "doubled": 2, "viaSetter": 1}]}})",
      "fields.json", engine.resources(), errors);
  // Fatal on a mismatch, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "fields.json:/object/components/0/viaSetter: unknown field 'viaSetter' of component 'Test.AllFields'");
  // An unknown field is reported but does not spoil the prototype: it still instantiates, with the
  // valid fields applied.
  auto* f = proto->instantiate(engine)->getComponent<AllFields>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->baseName, "b");
  // Comes from doubled: 2 in the file becomes 4 here. The rejected value 1 left no mark.
  EXPECT_FLOAT_EQ(f->viaSetter, 4);
  // A plainly constructed component supplies the expected defaults, so changing a default in the
  // class does not break this test.
  const AllFields untouched;
  EXPECT_EQ(f->baseSpeed, untouched.baseSpeed);
  EXPECT_EQ(f->count, untouched.count);
  EXPECT_EQ(f->offset, untouched.offset);
  EXPECT_EQ(f->moodByName, untouched.moodByName);
}

TEST_F(Loader, EveryFieldFormLoads) {
  LogCapture log;
  ASSERT_TRUE(engine.scenes().loadNow("Fields"));
  // The streamed text is evaluated only when the check fails, which is when lines() has a front
  // element to read.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  SceneObject* all = root("All");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->tag(), "Player");
  EXPECT_EQ(all->layer(), 5);
  EXPECT_EQ(all->transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(all->transform().localRotation(), 45);
  EXPECT_EQ(all->transform().localScale(), (Vec3{2, 3, 1}));

  auto* f = all->getComponent<AllFields>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type(), ComponentRegistry::get().find("Test.AllFields"));
  EXPECT_FLOAT_EQ(f->baseSpeed, 9.5f);
  EXPECT_EQ(f->baseName, "base");
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->count, -7);
  EXPECT_FLOAT_EQ(f->ratio, 0.25f);
  EXPECT_EQ(f->text, "hello");
  EXPECT_EQ(f->size, (Vec2{1.5f, 2.5f}));
  EXPECT_EQ(f->offset, (Vec3{1, 2, 0}));
  // A colour byte is divided by 255, so 128 becomes about 0.502 in both green and alpha.
  EXPECT_EQ(f->hexColor, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
  EXPECT_EQ(f->listColor, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(f->moodByNumber, Mood::Gone);
  EXPECT_EQ(f->moodByName, Mood::Busy);
  EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f->triple, (std::array<float, 3>{0.5f, 1.5f, 0}));
  EXPECT_EQ(f->points, (std::vector<Vec2>{{1, 2}, {3, 4}}));
  EXPECT_FLOAT_EQ(f->viaSetter, 8);
  ASSERT_NE(f->prefab, nullptr);
  EXPECT_EQ(f->prefab, engine.resources().loadTemplate("Templates/Crate"));  // cached: one parse

  SceneObject* b = root("B");
  ASSERT_NE(b, nullptr);
  // References are checked by address: they must lead to the very objects in this scene, even
  // though the referring object sits under another root. A disabled component and an inactive
  // object are valid targets, as the last two checks show.
  EXPECT_EQ(f->target.get(), b->find("C"));
  EXPECT_EQ(f->recorder.get(), b->getComponent<Recorder>());
  EXPECT_FALSE(b->getComponent<Recorder>()->enabled());
  EXPECT_FALSE(b->find("C")->activeSelf());
}

TEST_F(Loader, OnlyActiveEnabledComponentsWakeAndNestedInactiveInstancesStayAsleep) {
  ASSERT_TRUE(engine.scenes().loadNow("Fields"));
  // b is disabled and c inactive; the crate placed with "active": false never wakes.
  EXPECT_EQ(take(), (Trace{"crate.awake", "crate.enable", "extra.awake", "extra.enable", "lid.awake", "lid.enable"}));
  SceneObject* big = root("BigCrate");
  ASSERT_NE(big, nullptr);
  // Waking happens inside setActive, with no frame in between. The extra entries are missing
  // because that component was added to the other placement, not to the template.
  big->setActive(true);
  EXPECT_EQ(take(), (Trace{"crate.awake", "crate.enable", "lid.awake", "lid.enable"}));
}

// Compares two placements of one template. The template's own position is (0, 1, 0), as the
// in-memory test below confirms: the spare crate keeps it while the big one replaces it with (5,
// 6, 0).
TEST_F(Loader, NestedTemplatesTakeTheOverridesAndKeepTheRest) {
  ASSERT_TRUE(engine.scenes().loadNow("Fields"));
  SceneObject* big = root("BigCrate");
  SceneObject* spare = root("Crate");
  ASSERT_NE(big, nullptr);
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(big->tag(), "Box");
  EXPECT_EQ(big->transform().localPosition(), (Vec3{5, 6, 0}));
  EXPECT_FALSE(big->activeSelf());
  EXPECT_EQ(spare->tag(), "Spare");
  EXPECT_EQ(spare->transform().localPosition(), (Vec3{0, 1, 0}));
  EXPECT_TRUE(spare->activeSelf());
  // Components and children listed beside "template" add to the instance.
  ASSERT_EQ(spare->getComponents<Recorder>().size(), 2u);
  // Index 1 holds the added component, since the template's own components come first. The size
  // check before it guards the index.
  EXPECT_EQ(spare->getComponents<Recorder>()[1]->label, "extra");
  EXPECT_NE(spare->find("Extra"), nullptr);
  EXPECT_EQ(big->getComponents<Recorder>().size(), 1u);
  // What neither placement overrides must be the same in both, while their references must differ,
  // each leading into its own crate.
  for (SceneObject* crate : {big, spare}) {
    SceneObject* lid = crate->find("Lid");
    ASSERT_NE(lid, nullptr);
    auto* f = crate->getComponent<AllFields>();
    EXPECT_EQ(f->count, 3);
    EXPECT_EQ(f->target.get(), lid);  // references inside the template resolve within each instance
    EXPECT_EQ(f->recorder.get(), crate->getComponent<Recorder>());
  }
  // The scene's own references may point at a placed template by its id.
  auto* pointer = root("Pointer")->getComponent<AllFields>();
  // The big crate is inactive at this point, which does not stop the scene's references from
  // finding it or its component.
  EXPECT_EQ(pointer->target.get(), big);
  EXPECT_EQ(pointer->recorder.get(), big->getComponent<Recorder>());
}

TEST_F(Loader, TwoInstancesFromMemoryAreIndependent) {
  auto proto = engine.resources().loadTemplate("Templates/Crate");
  ASSERT_NE(proto, nullptr);
  // The crate itself and its lid.
  EXPECT_EQ(proto->objectCount(), 2u);
  SceneObject* a = proto->instantiate(engine);
  SceneObject* b = proto->instantiate(engine);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  auto* fa = a->getComponent<AllFields>();
  auto* fb = b->getComponent<AllFields>();
  // Had the references been copied as plain pointers from the first instance, both targets would
  // name the same lid.
  EXPECT_EQ(fa->target.get(), a->find("Lid"));
  EXPECT_EQ(fb->target.get(), b->find("Lid"));
  // Changes a number, a container and the transform of one instance; the other must still show the
  // template's values afterwards.
  fa->count = 100;
  fa->numbers.push_back(1);
  a->transform().setLocalPosition({9, 9});
  EXPECT_EQ(fb->count, 3);
  EXPECT_TRUE(fb->numbers.empty());
  EXPECT_EQ(b->transform().localPosition(), (Vec3{0, 1, 0}));
  // A handle turns false once its object is gone, so it can be tested after the destroy, where a
  // raw pointer could not.
  Handle<SceneObject> hb(b);
  engine.destroy(a);
  // The destroy takes effect during a frame, so one has to run before the survivor is checked.
  frame();
  EXPECT_TRUE(hb);
  EXPECT_EQ(fb->target.get(), b->find("Lid"));
}

TEST_F(Loader, InstantiateUnderAParentPlacesTheRootThere) {
  auto proto = engine.resources().loadTemplate("Templates/Crate");
  auto* parent = engine.createObject("parent");
  parent->setActive(false);
  // Drops whatever was recorded so far, leaving only the effects of instantiate for the next
  // check.
  take();
  SceneObject* a = proto->instantiate(engine, parent);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(take(), Trace{});  // under an inactive parent: nothing wakes yet
  // Activating the parent wakes the whole instance at once, the crate before its lid.
  parent->setActive(true);
  EXPECT_EQ(take(), (Trace{"crate.awake", "crate.enable", "lid.awake", "lid.enable"}));
}

}  // namespace
}  // namespace fp::test
