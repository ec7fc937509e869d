// Components made from a Def: the loader fills a Def whose members all have defaults and builds
// the component from it. A key the file leaves out takes the Def's default, a bad value is an
// error naming the field and the file, and a Def written out reads back equal.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Log.h"

namespace fp::test {
namespace {

class DefLoading : public EngineTest {
 protected:
  // The scene text refers to the "Test." types by name, so they must be registered before load()
  // parses it.
  DefLoading() { registerTestComponents(); }

  /// Parses a scene file holding one object with the given components, and instantiates it.
  std::shared_ptr<Prototype> load(const std::string& components, std::vector<std::string>& errors) {
    // The text is pasted into the components array, so it may hold several entries separated by
    // commas. The id "s" is what references in the file use; the name "S" is what findObject()
    // uses.
    auto proto = Prototype::parseText(R"({"objects": [{"id": "s", "name": "S", "components": [)" + components + "]}]}",
                                      "springs.json", engine.resources(), errors);
    // Instantiates even when errors were reported, so a test can look at what survived a bad
    // field.
    if (proto) proto->instantiateAll(engine);
    return proto;
  }
  // Looks the component up afresh on each call and gives null if the object or the component is
  // missing, so tests assert on it before reading builtWith.
  Spring* spring() {
    SceneObject* o = engine.findObject("S");
    return o ? o->getComponent<Spring>() : nullptr;
  }
};

TEST_F(DefLoading, KeysTheFileLeavesOutTakeTheDefsDefaultsAndTheOthersReachTheConstructor) {
  std::vector<std::string> errors;
  load(R"({"type": "Test.Spring", "stiffness": 4, "mood": "Gone"})", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_NE(spring(), nullptr);
  // Starts from the defaults and changes just the two keys given in the file, so one comparison
  // covers both the values read and those left out.
  SpringDef expected;
  expected.stiffness = 4;
  expected.mood = Mood::Gone;
  EXPECT_EQ(spring()->builtWith, expected);
  EXPECT_EQ(spring()->builtWith.anchor, (Vec2{1, 2})) << "the Def's default, not a zero";
  EXPECT_EQ(spring()->builtWith.label, "spring");
}

TEST_F(DefLoading, AComponentWithNoFieldsIsTheDefaultDefAndCodeMadeOnesAgree) {
  std::vector<std::string> errors;
  load(R"({"type": "Test.Spring"})", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_NE(spring(), nullptr);
  EXPECT_EQ(spring()->builtWith, SpringDef{});
  // create() builds the component with no JSON involved, and its Def must match the one loaded
  // from an entry with no fields. The cast below relies on this name being registered for Spring.
  auto made = ComponentRegistry::get().find("Test.Spring")->create();
  EXPECT_EQ(static_cast<Spring&>(*made).builtWith, SpringDef{});
}

TEST_F(DefLoading, ADisabledDefComponentAndAReferenceToItFromAPlainComponentBothHold) {
  std::vector<std::string> errors;
  // The reference gives the id of an object, and the loader picks the component of the field's
  // type on it. Here that is the object holding both components, and the Spring is found although
  // it is disabled.
  load(R"({"type": "Test.Spring", "enabled": false, "label": "off"},
          {"type": "Test.SpringUser", "spring": {"ref": "s"}})",
       errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_NE(spring(), nullptr);
  EXPECT_FALSE(spring()->enabled());
  EXPECT_EQ(spring()->builtWith.label, "off");
  auto* user = engine.findObject("S")->getComponent<SpringUser>();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->spring.get(), spring());
}

struct BadDefCase {
  const char* entry;
  const char* message;
};

class BadDefField : public DefLoading, public ::testing::WithParamInterface<BadDefCase> {};

TEST_P(BadDefField, IsOneErrorNamingFileFieldAndTypeAndTheFieldKeepsItsDefault) {
  std::vector<std::string> errors;
  // Each entry pairs stiffness 7 with one bad key, so the checks can tell a dropped field from a
  // dropped component.
  load(GetParam().entry, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], GetParam().message);
  ASSERT_NE(spring(), nullptr) << "the rest of the component still loads";
  EXPECT_FLOAT_EQ(spring()->builtWith.stiffness, 7) << "the good field beside it";
  SpringDef expected;
  expected.stiffness = 7;
  EXPECT_EQ(spring()->builtWith, expected) << "the bad field keeps the Def's default";
}

// The bad keys cover wrong types, a size below the lower limit, the first number past the enum's
// 0..2, and an unknown key. "stiff" must be refused even though it is the beginning of
// "stiffness".
INSTANTIATE_TEST_SUITE_P(
    Values, BadDefField,
    ::testing::Values(
        BadDefCase{R"({"type": "Test.Spring", "stiffness": 7, "anchor": "up"})",
                   "springs.json:/objects/0/components/0/anchor: expected a 2D vector [x, y], got a text "
                   "(field 'anchor' of 'Test.Spring')"},
        BadDefCase{R"({"type": "Test.Spring", "stiffness": 7, "label": 5})",
                   "springs.json:/objects/0/components/0/label: expected a text, got an integer "
                   "(field 'label' of 'Test.Spring')"},
        BadDefCase{R"({"type": "Test.Spring", "stiffness": 7, "restSize": -1})",
                   "springs.json:/objects/0/components/0/restSize: a size is within 0..100000, got -1 "
                   "(field 'restSize' of 'Test.Spring')"},
        BadDefCase{R"({"type": "Test.Spring", "stiffness": 7, "mood": 3})",
                   "springs.json:/objects/0/components/0/mood: enum value 3 out of range 0..2 "
                   "(field 'mood' of 'Test.Spring')"},
        BadDefCase{R"({"type": "Test.Spring", "stiffness": 7, "stiff": 1})",
                   "springs.json:/objects/0/components/0/stiff: unknown field 'stiff' of component 'Test.Spring'"}));

// A plain TEST with no engine or registered components: writeDef and readDef need only the Def
// type.
TEST(DefJson, AWrittenDefReadsBackEqualWithEveryFieldWritten) {
  SpringDef d;
  d.stiffness = 0.1f;  // not exact in binary: must survive the trip through a double
  d.anchor = {-3.5f, 1e-3f};
  d.mood = Mood::Calm;
  d.label = "a \"quoted\" label";
  // Zero is the lower end of the allowed 0..100000, so it must be accepted on the way back.
  d.restSize = 0;
  const nlohmann::json j = writeDef(d);
  EXPECT_EQ(j.size(), 5u);
  EXPECT_EQ(j["mood"], "Calm") << "enums are written by name";
  LoadContext ctx;
  ctx.file = "trip.json";
  // Goes through text with dump() and parse(), so number formatting and the escaping of the quotes
  // in the label are tested too, not just the JSON object in memory.
  auto back = readDef<SpringDef>(nlohmann::json::parse(j.dump()), ctx, "SpringDef");
  ASSERT_TRUE(back) << ctx.errors.front();
  EXPECT_EQ(*back, d);
  auto defaults = readDef<SpringDef>(writeDef(SpringDef{}), ctx, "SpringDef");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(*defaults, SpringDef{});
}

TEST(DefJson, ReadingTakesDefaultsForMissingKeysAndRefusesBadOnesWithTheirNames) {
  LoadContext ctx;
  ctx.file = "spring.json";
  auto partial = readDef<SpringDef>(nlohmann::json{{"label", "x"}}, ctx, "SpringDef");
  ASSERT_TRUE(partial);
  SpringDef expected;
  expected.label = "x";
  EXPECT_EQ(*partial, expected);
  EXPECT_TRUE(ctx.errors.empty());

  // One bad key makes readDef refuse the whole Def, unlike a component in a scene, which keeps its
  // good fields. Reading still goes on to the end, so both problems are reported, "labl" first
  // because nlohmann::json sorts object keys.
  EXPECT_FALSE(readDef<SpringDef>(nlohmann::json{{"restSize", -2}, {"labl", "x"}}, ctx, "SpringDef"));
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_EQ(ctx.errors[0], "spring.json:/labl: unknown field 'labl' of 'SpringDef'");
  EXPECT_EQ(ctx.errors[1], "spring.json:/restSize: a size is within 0..100000, got -2 (field 'restSize' of 'SpringDef')");
  EXPECT_FALSE(readDef<SpringDef>(nlohmann::json::array(), ctx, "SpringDef"));
  // The context gathers errors across calls and still holds the two from above, so the new one is
  // read from the back.
  EXPECT_EQ(ctx.errors.back(), "spring.json:/: SpringDef is read from an object, got a list");
}

}  // namespace
}  // namespace fp::test
