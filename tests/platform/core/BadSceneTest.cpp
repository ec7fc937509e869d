// Bad scene files: each gives exact messages naming the file and the JSON location, the good
// parts still load, and nothing crashes.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"

namespace fp::test {
namespace {

// FP_TEST_DATA must expand to a string literal, since it is joined to "/core" by literal
// concatenation. kNope below is built from this string, so this definition has to come first.
const std::string kRoot = FP_TEST_DATA "/core";

class BadFiles : public EngineTest {
 protected:
  // Both steps must precede any load: component types are looked up by name, and template paths
  // such as 'Templates/Nope' are resolved below the content root.
  BadFiles() {
    registerTestComponents();
    engine.resources().setContentRoot(kRoot);
  }
  // Keeps only Error lines, in logged order, so other levels do not disturb the exact comparisons
  // made with the result.
  std::vector<std::string> errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& l : log.lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
  std::shared_ptr<Prototype> load(const std::string& file) {
    // The first argument is the path that is read, the second the name that messages start with.
    // That keeps most expected texts free of the machine's directory.
    return engine.resources().loadFile(kRoot + "/bad/" + file, "bad/" + file);
  }
};

struct BadCase {
  const char* file;
  // Compared as a whole list, so the order and number of messages matter as well as their wording.
  std::vector<std::string> messages;
};

class BadFileTable : public BadFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFileTable, LogsExactlyTheseMessagesAndInstantiatesWhatIsLeft) {
  LogCapture log;
  auto proto = load(GetParam().file);
  // Compared before anything is instantiated, so the table lists load messages only; what
  // instantiating logs is not checked here.
  EXPECT_EQ(errors(log), GetParam().messages);
  // Some files give no prototype at all, while others give one despite their errors. The two
  // frames afterwards let whatever was made run, so a crash in it would fail the test.
  if (proto) proto->instantiateAll(engine);
  engine.runFrames(2);
}

const std::string kObjectKeys =
    " (an object has id, name, tag, layer, active, position, rotation, scale, components, children, template)";
// The line for the missing template itself. In the missing_template.json case it appears once,
// although two places in the file use that template; each use then adds its own line with its
// location.
const std::string kNope = "no template 'Templates/Nope' (" + kRoot +
                          "/resources/Templates/Nope.json does not exist); nothing is loaded";

// Messages follow the sorted order of the JSON keys, so in wrong_type.json those under
// "components" come before the one for "layer". Reading goes on after a bad value:
// integer_range.json reports list elements 1, 3, 4 and 5 in one pass.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTable,
    ::testing::Values(
        BadCase{"unknown_component.json",
                {"bad/unknown_component.json:/objects/1/components/0/type: unknown component 'Test.Nope'"}},
        BadCase{"unknown_field.json",
                {"bad/unknown_field.json:/objects/0/components/0/cuont: unknown field 'cuont' of component "
                 "'Test.AllFields'"}},
        BadCase{"wrong_type.json",
                {
                 "bad/wrong_type.json:/objects/0/components/0/enabled: \"enabled\" expects a boolean, got a text",
                 "bad/wrong_type.json:/objects/0/components/0/flag: expected a boolean, got an integer (field 'flag' "
                 "of 'Test.AllFields')",
                 "bad/wrong_type.json:/objects/0/components/0/hexColor: expected a colour \"#rrggbb\" or "
                 "\"#rrggbbaa\", got \"#12345\" (field 'hexColor' of 'Test.AllFields')",
                 "bad/wrong_type.json:/objects/0/components/0/moodByName: unknown enum value 'Angry' (field "
                 "'moodByName' of 'Test.AllFields')",
                 "bad/wrong_type.json:/objects/0/components/0/numbers/1: expected an integer, got a text (field "
                 "'numbers' of 'Test.AllFields')",
                 "bad/wrong_type.json:/objects/0/components/0/ratio: expected a number, got a text (field 'ratio' of "
                 "'Test.AllFields')",
                 "bad/wrong_type.json:/objects/0/components/0/size: expected a 2D vector [x, y], got a list of 1 "
                 "(field 'size' of 'Test.AllFields')",
                 "bad/wrong_type.json:/objects/0/layer: \"layer\" expects an integer 0..31, got a text"}},
        BadCase{"dangling_reference.json",
                {"bad/dangling_reference.json:/objects/0/components/0/target: dangling reference: no object with id "
                 "'ghost' in this file (field 'target' of 'Test.AllFields')"}},
        BadCase{"malformed.json",
                {"bad/malformed.json:3:22: malformed JSON: syntax error while parsing value - unexpected ']'; "
                 "expected '[', '{', or a literal"}},
        BadCase{"unknown_key.json",
                {"bad/unknown_key.json:/lights: unknown key 'lights' at the top of the file",
                 "bad/unknown_key.json:/objects/0/colour: unknown key 'colour'" + kObjectKeys}},
        BadCase{"duplicate_id.json", {"bad/duplicate_id.json:/objects/1/children/0/id: the id 'a' is used twice"}},
        BadCase{"integer_range.json",
                {"bad/integer_range.json:/objects/0/components/0/numbers/1: integer out of the 32-bit range (field "
                 "'numbers' of 'Test.AllFields')",
                 "bad/integer_range.json:/objects/0/components/0/numbers/3: integer out of the 32-bit range (field "
                 "'numbers' of 'Test.AllFields')",
                 "bad/integer_range.json:/objects/0/components/0/numbers/4: integer out of the 32-bit range (field "
                 "'numbers' of 'Test.AllFields')",
                 "bad/integer_range.json:/objects/0/components/0/numbers/5: expected an integer, got 1.5 (field "
                 "'numbers' of 'Test.AllFields')"}},
        BadCase{"missing_template.json",
                {kNope, "bad/missing_template.json:/objects/1/template: no usable template 'Templates/Nope'",
                 "bad/missing_template.json:/objects/2/components/0/prefab: no usable template 'Templates/Nope' "
                 "(field 'prefab' of 'Test.AllFields')"}},
        BadCase{"not_a_scene.json",
                {"bad/not_a_scene.json:/: a scene file holds {\"objects\": [...]} and a template {\"object\": {...}}"}},
        BadCase{"no_such_file.json",
                {"bad/no_such_file.json: cannot read " + kRoot + "/bad/no_such_file.json (missing file)"}}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores in a parameter name, so the extension is
      // cut off: "wrong_type.json" becomes "wrong_type". The file names must therefore differ
      // before the dot.
      std::string n = info.param.file;
      return n.substr(0, n.find('.'));
    });

TEST_F(BadFiles, GoodPartsOfAPartlyBadFileStillLoad) {
  LogCapture log;
  auto proto = load("unknown_component.json");
  ASSERT_NE(proto, nullptr);
  auto made = proto->instantiateAll(engine);
  // Both objects are made, although the second holds the unknown component.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->getComponent<Recorder>()->label, "good");
  ASSERT_EQ(made[1]->components().size(), 1u);  // the unknown component is skipped, the next one kept
  EXPECT_EQ(made[1]->getComponent<Recorder>()->label, "kept");

  // The engine still holds the two objects from above, but instantiateAll() returns just those
  // made by this call, hence a size of 1.
  auto typed = load("wrong_type.json")->instantiateAll(engine);
  ASSERT_EQ(typed.size(), 1u);
  auto* f = typed[0]->getComponent<AllFields>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->text, "kept");
  EXPECT_FLOAT_EQ(f->ratio, 0);  // bad fields keep their defaults
  // Only element 1 of the list was bad, yet the field stays empty: a list with a bad element is
  // dropped whole, not filled in part.
  EXPECT_TRUE(f->numbers.empty());
  EXPECT_EQ(typed[0]->layer(), 0);

  // Two kinds of broken reference: target names an id that is not in the file, while recorder
  // names a real object that lacks the wanted component. Both end up empty.
  auto refs = load("dangling_reference.json")->instantiateAll(engine);
  auto* r = refs[0]->getComponent<AllFields>();
  EXPECT_FALSE(r->target);
  EXPECT_EQ(r->recorder.get(), nullptr);  // refers to an object with no Recorder: empty, and said so
  EXPECT_TRUE(log.contains("the object 'here' has no component of the referenced type"));
}

TEST_F(BadFiles, AMissingTemplateInAFileLoadsNothingInItsPlace) {
  LogCapture log;
  auto made = load("missing_template.json")->instantiateAll(engine);
  std::vector<std::string> names;
  for (auto* o : made) names.push_back(o->name());
  // The object that used the template is left out, with no null in its place, so "After" is
  // made[1] although it is /objects/2 in the file.
  ASSERT_EQ(names, (std::vector<std::string>{"Before", "After"}));
  EXPECT_EQ(made[1]->getComponent<AllFields>()->prefab, nullptr);
}

TEST_F(BadFiles, AMissingTemplateLoadsNothingAndLogsOneLineNamingItsPath) {
  LogCapture log;
  EXPECT_EQ(engine.resources().loadTemplate("Templates/Nope"), nullptr);
  // The second request fails like the first but adds no line, so a template asked for again and
  // again does not flood the log.
  EXPECT_EQ(engine.resources().loadTemplate("Templates/Nope"), nullptr);
  EXPECT_EQ(errors(log), std::vector<std::string>{kNope});
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(BadFiles, ATemplateWithTwoRootsIsRefusedWithItsLocation) {
  LogCapture log;
  // Refused while loading, so the message can point at /objects within the file. Compare the next
  // test, where the same fault shows up only on instantiating.
  EXPECT_EQ(engine.resources().loadTemplate("Bad/TwoRoots"), nullptr);
  EXPECT_EQ(errors(log), std::vector<std::string>{"resources/Bad/TwoRoots.json:/objects: a template has exactly one "
                                                  "root object, this one has 2"});
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(BadFiles, InstantiatingATwoRootFileAsATemplateMakesNothing) {
  LogCapture log;
  std::vector<std::string> errs;
  // Parsing accepts two roots because a scene may have many. Only instantiate(), which returns a
  // single object, has to refuse them, whereas instantiateAll() would take both.
  auto proto = Prototype::parseText(R"({"objects": [{"name": "A"}, {"name": "B"}]})", "two.json",
                                    engine.resources(), errs);
  ASSERT_NE(proto, nullptr);
  EXPECT_EQ(proto->instantiate(engine), nullptr);
  EXPECT_EQ(errors(log), std::vector<std::string>{"two.json: a template has exactly one root object, this one has 2"});
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(BadFiles, TheLayerMustBeAValidLayerNumber) {
  // -1 and 32 lie just outside 0..31. 4294967296 is 2^32, which would become 0, a valid layer, if
  // it were cut to 32 bits before the range check.
  for (const char* layer : {"-1", "32", "4294967296"}) {
    std::vector<std::string> errs;
    auto proto = Prototype::parseText(std::string(R"({"object": {"layer": )") + layer + "}}", "layer.json",
                                      engine.resources(), errs);
    // Stops before errs[0] is read if nothing was reported; the layer text tells which value of
    // the loop failed.
    ASSERT_EQ(errs.size(), 1u) << layer;
    EXPECT_EQ(errs[0], "layer.json:/object/layer: \"layer\" expects an integer 0..31, got " + std::string(layer));
  }
}

}  // namespace
}  // namespace fp::test
