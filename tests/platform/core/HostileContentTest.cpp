// Content that used to crash the game or reach outside the content folder: numbers beyond range,
// templates that include themselves, nesting thousands of levels deep, paths with "..". Each
// gives an error naming the file and place, and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"

namespace fp::test {
namespace {

namespace fs = std::filesystem;
const std::string kRoot = FP_TEST_DATA "/core";

// Runs content through the loader in two ways: parse() takes text from memory and returns its
// errors, while templates and scenes loaded from disk report through the log, which errors()
// filters.
class HostileContent : public EngineTest {
 protected:
  HostileContent() {
    registerTestComponents();
    engine.resources().setContentRoot(kRoot);
  }
  // The name "t.json" is what the expected messages start with. Each call replaces proto, so after
  // a failed parse it does not still hold the tree of an earlier one.
  std::vector<std::string> parse(const std::string& text) {
    std::vector<std::string> errs;
    proto = Prototype::parseText(text, "t.json", engine.resources(), errs);
    return errs;
  }
  // Keeps the texts of error lines in the order they were logged. Warnings and notes are left out,
  // so they cannot upset the exact comparisons.
  static std::vector<std::string> errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& l : log.lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
  std::shared_ptr<Prototype> proto;
};

// Every number the JSON library cannot hold, and every number a float cannot hold, is one error
// with the place; nothing throws out of the loader.
TEST_F(HostileContent, NumbersBeyondRangeAreErrorsWithTheirPlace) {
  struct Case {
    std::string text, error;
  };
  // Two stages refuse numbers. 1e309 is too big for a double, so the JSON parser stops and gives
  // line and column: in the first case the number fills columns 25 to 29, and 29 is reported. 1e39
  // fits a double but not a float, so it gets through the parser and is refused by the field's own
  // range, with a JSON pointer as its place. 3e38 would even fit a float, but lies beyond the
  // limit of 1000000.
  const Case cases[] = {
      {R"({"object": {"rotation": 1e309}})", "t.json:1:29: malformed JSON: number overflow parsing '1e309'"},
      {"{\"objects\": [\n {\"components\": [{\"type\": \"Test.AllFields\", \"ratio\": -1e400}]}]}",
       "t.json:2:59: malformed JSON: number overflow parsing '-1e400'"},
      {R"({"object": {"rotation": 1e39}})",
       "t.json:/object/rotation: expected a finite number within ±1000000, got 1e+39"},
      {R"({"object": {"position": [0, 3e38]}})",
       "t.json:/object/position: expected a finite number within ±1000000, got 3e+38 (item 1)"},
      {R"({"object": {"scale": [1, 1e5]}})",
       "t.json:/object/scale: a scale is within ±1000, got 100000 (item 1)"},
      {R"({"object": {"components": [{"type": "Test.AllFields", "ratio": 1e39}]}})",
       "t.json:/object/components/0/ratio: expected a finite number within ±1000000, got 1e+39 (field 'ratio' of "
       "'Test.AllFields')"},
      {R"({"object": {"components": [{"type": "Test.AllFields", "size": [1, 1e39]}]}})",
       "t.json:/object/components/0/size: a size is within 0..100000, got 1e+39 (item 1) (field 'size' of "
       "'Test.AllFields')"},
      {R"({"object": {"components": [{"type": "Test.AllFields", "size": [-2, 1]}]}})",
       "t.json:/object/components/0/size: a size is within 0..100000, got -2 (item 0) (field 'size' of "
       "'Test.AllFields')"},
      {R"({"object": {"components": [{"type": "Test.AllFields", "triple": [0, 1e39]}]}})",
       "t.json:/object/components/0/triple/1: expected a finite number within ±1000000, got 1e+39 (field 'triple' "
       "of 'Test.AllFields')"},
      {R"({"object": {"components": [{"type": "Test.AllFields", "duration": -1}]}})",
       "t.json:/object/components/0/duration: a duration is within 0..86400 seconds, got -1 (field 'duration' of "
       "'Test.AllFields')"},
      {R"({"object": {"components": [{"type": "Test.AllFields", "listColor": [1, 1e39, 0]}]}})",
       "t.json:/object/components/0/listColor: expected a finite number within ±1000000, got 1e+39 (item 1) "
       "(field 'listColor' of 'Test.AllFields')"},
      {R"({"object": {"components": [{"type": "Test.AllFields", "moodByNumber": 7}]}})",
       "t.json:/object/components/0/moodByNumber: enum value 7 out of range 0..2 (field 'moodByNumber' of "
       "'Test.AllFields')"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errs;
    ASSERT_NO_THROW(errs = parse(c.text)) << c.text;
    // The whole list is compared, so a second error that merely follows from the first would fail
    // the case too.
    EXPECT_EQ(errs, std::vector<std::string>{c.error}) << c.text;
    // A refused value need not cost the whole template. Where a prototype did come back, it must
    // still be usable, so it is instantiated.
    if (proto) {
      EXPECT_NE(proto->instantiate(engine), nullptr) << c.text;
    }
  }
  // In range stays fine: the limits are not a new rule for good content.
  EXPECT_TRUE(parse(R"({"object": {"rotation": -720, "position": [-2400, 999999], "scale": [-1, 0.001],
      "components": [{"type": "Test.AllFields", "size": [0, 2400], "duration": 3.5, "ratio": -1e5}]}})")
                  .empty());
}

TEST_F(HostileContent, ASceneFileWithAnOverflowingNumberKeepsTheCurrentScene) {
  // The process id keeps test runs that go on at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("fp-hostile-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before loadScene() reads it.
  std::ofstream(dir / "scenes" / "Big.json") << R"({"objects": [{"name": "X", "rotation": 1e309}]})";
  engine.resources().setContentRoot(dir);
  LogCapture log;
  engine.scenes().loadScene("Big");
  // Two errors in this order: the loader says what is wrong and where, then the scene manager says
  // what that means for the game. The number fills columns 40 to 44 of the only line.
  EXPECT_EQ(errors(log), (std::vector<std::string>{
                             "scenes/Big.json:1:44: malformed JSON: number overflow parsing '1e309'",
                             "scene 'Big' cannot be loaded; staying in ''"}));
  fs::remove_all(dir);
}

TEST_F(HostileContent, TemplateCyclesAreReportedWithTheirChainAndBroken) {
  LogCapture log;
  auto self = engine.resources().loadTemplate("Cycle/Self");
  // A cycle does not fail the outer template. Just the reference that closes the loop is dropped,
  // so the result is not null although errors were logged.
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(errors(log), (std::vector<std::string>{
                             "template cycle: Cycle/Self -> Cycle/Self",
                             "resources/Cycle/Self.json:/object/children/0/template: no usable template 'Cycle/Self'"}));
  EXPECT_EQ(self->objectCount(), 1u);  // the inner copy is left out

  log.clear();
  auto a = engine.resources().loadTemplate("Cycle/A");
  ASSERT_NE(a, nullptr);
  // The chain starts at the template asked for and ends where it comes round again. The second
  // error is placed in B, because B holds the reference that had to be cut.
  EXPECT_EQ(errors(log), (std::vector<std::string>{
                             "template cycle: Cycle/A -> Cycle/B -> Cycle/A",
                             "resources/Cycle/B.json:/object/children/1/template: no usable template 'Cycle/A'"}));
  SceneObject* made = a->instantiate(engine);
  ASSERT_NE(made, nullptr);
  // B is still there under A, and so is its child Leaf: cutting the reference back to A did not
  // take its siblings with it.
  EXPECT_NE(made->find("B/Leaf"), nullptr);

  log.clear();
  EXPECT_NE(engine.resources().loadTemplate("Cycle/ViaField"), nullptr);  // an asset field closes the loop too
  ASSERT_FALSE(errors(log).empty());
  // Just the first error is compared, so whatever is reported after the cycle is left open here.
  EXPECT_EQ(errors(log)[0], "template cycle: Cycle/ViaField -> Cycle/ViaField");
  engine.runFrames(2);
}

// Builds a chain of objects, each the sole child of the one before. nested(3) gives {"object":
// {"name": "0", "children": [{"name": "d", "children": [{"name": "d"}]}]}}. Each step adds two
// levels of JSON nesting, a list and an object. Loops are used, not recursion, so a depth of 20000
// costs the test itself no stack.
std::string nested(int depth) {
  std::string text = R"({"object": {"name": "0")";
  for (int i = 1; i < depth; ++i) text += R"(, "children": [{"name": "d")";
  for (int i = 1; i < depth; ++i) text += "}]";
  return text + "}}";
}

TEST_F(HostileContent, NestingIsCappedWithOneClearError) {
  // 20,000 levels used to crash; now it is refused at once with the line and column where it went too deep.
  auto errs = parse(nested(20000));
  EXPECT_EQ(proto, nullptr);
  ASSERT_EQ(errs.size(), 1u);
  // The start of the text is 23 characters long and opens 2 levels. Each child adds 27 characters
  // and 2 levels, so 63 children reach 2 + 126 = 128, the cap. The list of the next child opens at
  // its 15th character and is level 129, which gives column 23 + 1701 + 15 = 1739.
  EXPECT_EQ(errs[0], "t.json:1:" + std::to_string(23 + 27 * 63 + 15) +
                         ": nested deeper than 128 levels (lists and objects inside each other); nothing is loaded");
  // Within the cap, deep trees load and play.
  EXPECT_TRUE(parse(nested(60)).empty());
  ASSERT_NE(proto, nullptr);
  // 60 objects make 2 + 59 * 2 = 120 levels, which is under the cap. The count takes in the root
  // as well as its 59 descendants.
  EXPECT_EQ(proto->objectCount(), 60u);
  ASSERT_NE(proto->instantiate(engine), nullptr);
  engine.runFrames(1);
}

TEST_F(HostileContent, DeepErrorsCarryTheirWholePointer) {
  std::string text = R"({"object": {"children": [{"children": [{"children": [{"colour": 1}]}]}]}})";
  auto errs = parse(text);
  ASSERT_EQ(errs.size(), 1u);
  // Just the start is compared, because the message goes on after the key. What matters is that
  // every step of the path is there, with the list indexes.
  EXPECT_TRUE(errs[0].starts_with("t.json:/object/children/0/children/0/children/0/colour: unknown key 'colour'"))
      << errs[0];
  // Keys that hold '/' or '~' are escaped as a JSON pointer escapes them.
  errs = parse(R"({"object": {"a/b~c": 1}})");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_TRUE(errs[0].starts_with("t.json:/object/a~1b~0c: unknown key 'a/b~c'")) << errs[0];
}

// A folder with content and, beside it, a file that must stay out of reach.
class ContentFolder : public HostileContent {
 protected:
  // The base constructor has already run and set kRoot, so the setContentRoot() call at the end
  // here is the one that counts for these tests.
  ContentFolder() {
    dir = fs::temp_directory_path() / ("fp-paths-" + std::to_string(::getpid()));
    fs::create_directories(dir / "content" / "resources");
    fs::create_directories(dir / "content" / "scenes");
    fs::create_directories(dir / "outside");
    // The file holds both "object" and "objects", so it has the key of a template and that of a
    // scene. A path that got through would then load something, and the test would notice, instead
    // of failing for a different reason.
    std::ofstream(dir / "outside" / "evil.json") << R"({"object": {"name": "Evil"}, "objects": [{"name": "Evil"}]})";
    std::ofstream(dir / "content" / "resources" / "Good.json") << R"({"object": {"name": "Good"}})";
    engine.resources().setContentRoot(dir / "content");
  }
  // The clean-up sits in the destructor so that it also happens when an ASSERT ends a test early.
  ~ContentFolder() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ContentFolder, ResourcePathsStayInsideTheContentFolder) {
  // "../resources/Good" would lead back to a file that exists, yet it is refused: the rule is
  // about how the path is written, not where it ends up. The last entry needs its length of 5,
  // since without it the string would stop at the zero character and become "Go".
  const std::string refused[] = {"../../outside/evil", "../resources/Good", "/etc/passwd", "a/../../outside/evil",
                                 "", "Good\\..\\x", std::string("Go\0od", 5)};
  for (const std::string& path : refused) {
    // A new capture for each path, so the count of one error below belongs to this path alone.
    LogCapture log;
    EXPECT_EQ(engine.resources().loadTemplate(path), nullptr) << path;
    auto errs = errors(log);
    ASSERT_EQ(errs.size(), 1u) << path;
    EXPECT_TRUE(errs[0].starts_with("the resource path '")) << errs[0];
    EXPECT_NE(errs[0].find("is refused"), std::string::npos) << errs[0];
    // resolve() is asked separately, since code may use it without loadTemplate(). It comes after
    // errs was taken, so anything it logs is not counted.
    EXPECT_TRUE(engine.resources().resolve(path, ".json").empty()) << path;
  }
  EXPECT_NE(engine.resources().loadTemplate("Good"), nullptr);
  // Inner slashes and spaces are fine. Neither of these two files exists in this folder, so
  // pathRefusal() judges the text of the path and does not ask whether there is a file.
  EXPECT_EQ(engine.resources().pathRefusal("Prefebs/Levels/12"), "");
  EXPECT_EQ(engine.resources().pathRefusal("Slicing/House/Blue 1"), "");

  // From inside a file: a template key and an asset field.
  auto errs = parse(R"({"objects": [{"template": "../../outside/evil"},
      {"components": [{"type": "Test.AllFields", "prefab": "../../outside/evil"}]}]})");
  ASSERT_EQ(errs.size(), 2u);
  // The two places report differently: for a template key the error says just that there is no
  // usable template, while for an asset field it carries the full reason.
  EXPECT_EQ(errs[0], "t.json:/objects/0/template: no usable template '../../outside/evil'");
  EXPECT_EQ(errs[1], "t.json:/objects/1/components/0/prefab: the resource path '../../outside/evil' is refused: it "
                     "must stay inside the content folder (no '..', no leading '/') (field 'prefab' of "
                     "'Test.AllFields')");
}

TEST_F(ContentFolder, SceneNamesStayInsideTheScenesFolder) {
  // A scene that loads is needed first, so that the refusals below have a current scene to keep.
  std::ofstream(dir / "content" / "scenes" / "Here.json") << R"({"objects": [{"name": "Here"}]})";
  engine.scenes().loadScene("Here");
  ASSERT_EQ(engine.scenes().activeSceneName(), "Here");
  // From the scenes folder the first two names lead to files that really exist, so a missing check
  // could not hide behind a missing file.
  for (const char* name : {"../../outside/evil", "../resources/Good", "/tmp/x", "sub/../../x"}) {
    LogCapture log;
    engine.scenes().loadScene(name);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Here") << name;
    auto errs = errors(log);
    // One error for the refused name and one for its effect, in that order, as with any scene that
    // fails to load.
    ASSERT_EQ(errs.size(), 2u) << name;
    EXPECT_EQ(errs[0], "the scene name '" + std::string(name) +
                           "' is refused: it must stay inside the content folder (no '..', no leading '/')");
    EXPECT_EQ(errs[1], "scene '" + std::string(name) + "' cannot be loaded; staying in 'Here'");
  }
}

}  // namespace
}  // namespace fp::test
