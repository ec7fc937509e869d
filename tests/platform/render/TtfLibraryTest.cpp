// The text library is loaded with the first font, not with the program or its frames. A fresh
// process: other tests opened fonts.
#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/Font.h"
#include "platform/render/TtfLibrary.h"

namespace fp {
namespace {

using namespace render_test;

TEST(TtfLibrary, FramesWithoutTextNeverMapItTheFirstFontDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (mapped("libSDL2_ttf")) fail(2, "the text library is mapped before anything was drawn");
        auto frame = blackFrame(200, 160);
        auto sprite = quadrants();
        if (!frame || !sprite) fail(3, "no frame or no sprite");
        frame->drawSprite(*sprite, Affine2D::translation({100, 80}), {100, 80});  // art maps freetype, through cairo
        frame->endFrame();
        if (mapped("libSDL2_ttf")) fail(4, "a frame without text mapped the text library");
        auto font = Font::defaultFont();
        if (!font) fail(5, "no default font");
        if (!mapped("libSDL2_ttf")) fail(6, "the first font did not map the library: the probe sees nothing");
        std::string error;
        if (TtfLibrary::get(error) != &font->library()) fail(7, "a second load of the library");
        if (font->measureLine(24, "Four Paths").x <= 0) fail(8, "the font measures nothing");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fp
