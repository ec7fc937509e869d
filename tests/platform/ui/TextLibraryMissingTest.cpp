// Without the text library the game keeps running: one log line names the file, and text is drawn
// clear. Each case runs in a fresh process: the default font, once open, stays open for the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/TtfLibrary.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace {

using namespace ui_test;

void fail(int code, const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::exit(code);
}

// Lit pixels of the label's box (pixels x 50..350, y 260..340 of the 400 x 400 frame).
int litInLabel(fp::Renderer& r) {
  int lit = 0;
  for (int y = 260; y < 340; ++y)
    for (int x = 50; x < 350; ++x) {
      const fp::Color c = r.readPixel(x, y);
      lit += c.r + c.g + c.b > 0.3f;
    }
  return lit;
}

// Frames of a canvas with a white label, drawn with the text library at file; exits 0 when the
// label stays clear and the log names the file once, and the system's library then draws it.
void drawWithout(const std::string& file, const std::string& said) {
  fp::LogCapture log;
  fp::TtfLibrary::useLibraryFile(file);
  UiFixture f("400x400", true);
  f.makeCamera(2);
  fp::Canvas* canvas = f.makeCanvas("Canvas", fp::RenderMode::ScreenSpaceOverlay, nullptr, 0, {400, 400});
  auto* label = f.engine.createObject("Label", &canvas->object());
  auto* rt = label->addComponent<fp::RectTransform>();
  rt->setSizeDelta({300, 80});
  rt->setAnchoredPosition({0, 100});
  auto* text = label->addComponent<fp::Text>();
  text->setText("Level 3");
  text->fontSize = 60;
  text->color = {1, 1, 1, 1};
  for (int frame = 0; frame < 3; ++frame) {
    f.engine.runFrame(1.0f / 60);
    if (const int lit = litInLabel(f.renderer->renderer())) fail(2, std::to_string(lit) + " pixels of text drawn");
  }
  std::string error;
  if (fp::TtfLibrary::get(error)) fail(3, std::string("the library at ") + file + " served");
  if (error.rfind(said, 0) != 0) fail(4, std::string("get() says: ") + error);
  std::string loadError;
  if (fp::Font::loadFile(fp::Font::defaultFontPath(), &loadError)) fail(5, "a font opened");
  if (loadError != error) fail(6, std::string("loadFile says: ") + loadError);
  int told = 0;
  for (const fp::LogLine& line : log.lines()) told += line.text.find(said) != std::string::npos;
  if (told != 1) fail(7, std::string("the missing library is told ") + std::to_string(told) + " times");
  if (log.contains("fonts-dejavu-core")) fail(8, "the font files are blamed");
  // The system's library draws the label: the probe above sees text.
  fp::TtfLibrary::useLibraryFile("");
  f.engine.runFrame(1.0f / 60);
  if (litInLabel(f.renderer->renderer()) < 100) fail(9, "the system's library drew no text either");
  std::exit(0);
}

TEST(TextLibraryMissing, IsOneClearErrorNamingTheFileAndTextIsDrawnClear) {
  struct Case {
    const char* name;
    const char* file;
    const char* said;  // what get() says, naming the file that failed
  };
  const Case cases[] = {
      {"no such file", "libfp-absent-ttf.so", "cannot load the text library libfp-absent-ttf.so: "},
      {"not the text library", "libz.so.1", "the text library libz.so.1 has no TTF_Init"},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(drawWithout(c.file, c.said), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
