// The SVG library is loaded on the first rasterisation, not with the program: frames that are only
// measured never map it, and a missing library is one clear log line and clear art, not a crash.
#include <SDL.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/SvgLibrary.h"

namespace fp {
namespace {

using namespace render_test;

// The quadrants sprite at its own size in the middle of a 200 x 160 frame.
void drawQuadrants(Renderer& r, const Sprite& sprite) {
  r.drawSprite(sprite, Affine2D::translation({100, 80}), {100, 80});
}

TEST(SvgLibrary, FramesThatAreOnlyMeasuredNeverMapIt) {
  // A fresh process: other tests of this program have rasterised already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (mapped("librsvg")) fail(2, "librsvg is mapped before anything was drawn");
        useDummyVideo();
        auto r = Renderer::createHeadless(200, 160);
        std::string error;
        auto sprite = Sprite::loadFile(dataPath("quadrants.svg"), &error);
        if (!r || !sprite) fail(3, "no frame or no sprite");
        for (int frame = 0; frame < 5; ++frame) {
          r->setMeasureOnly(true);
          r->beginFrame(kBlack);
          drawQuadrants(*r, *sprite);
          r->setMeasureOnly(false);
        }
        if (mapped("librsvg")) fail(4, "measured frames mapped librsvg");
        // The frame read: now it is drawn, and the probe above sees the library it needs.
        r->beginRedraw(kBlack);
        drawQuadrants(*r, *sprite);
        r->endFrame();
        if (!near(r->readPixel(60, 50), kRed)) fail(5, "the drawn frame lacks the art");
        if (!mapped("librsvg")) fail(6, "the drawn frame did not map librsvg: the probe sees nothing");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

class SvgLibraryMissing : public ::testing::Test {
 protected:
  void TearDown() override { SvgLibrary::useLibraryFiles({}); }
};

struct MissingCase {
  const char* name;
  SvgLibraryFiles files;
  const char* error;  // what get() says, naming the file that failed
};

SvgLibraryFiles with(std::string SvgLibraryFiles::*which, std::string file) {
  SvgLibraryFiles f;
  f.*which = std::move(file);
  return f;
}

TEST_F(SvgLibraryMissing, IsOneClearErrorNamingTheFileAndTheArtIsDrawnClear) {
  const MissingCase cases[] = {
      {"no rsvg", with(&SvgLibraryFiles::rsvg, "libfp-absent-rsvg.so"),
       "cannot load the SVG library libfp-absent-rsvg.so: "},
      {"no cairo", with(&SvgLibraryFiles::cairo, "libfp-absent-cairo.so"),
       "cannot load the SVG library libfp-absent-cairo.so: "},
      {"no gobject", with(&SvgLibraryFiles::gobject, "libfp-absent-gobject.so"),
       "cannot load the SVG library libfp-absent-gobject.so: "},
      {"rsvg lacks its functions", with(&SvgLibraryFiles::rsvg, "libz.so.1"),
       "the SVG library libz.so.1 has no rsvg_handle_new_from_data"},
      {"cairo lacks its functions", with(&SvgLibraryFiles::cairo, "libz.so.1"),
       "the SVG library libz.so.1 has no cairo_image_surface_create_for_data"},
      {"glib lacks its functions", with(&SvgLibraryFiles::glib, "libz.so.1"),
       "the SVG library libz.so.1 has no g_error_free"},
  };
  auto sprite = quadrants();
  ASSERT_TRUE(sprite);
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    SvgLibrary::useLibraryFiles(c.files);
    std::string error;
    EXPECT_EQ(SvgLibrary::get(error), nullptr);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;

    // Drawn twice, at two sizes: clear both times, and the log says so once.
    for (int size : {1, 2}) {
      SurfacePtr raster = sprite->rasterise(100 * size, 80 * size);
      ASSERT_TRUE(raster);
      EXPECT_EQ(raster->w, 100 * size);
      long clear = 0;
      for (int y = 0; y < raster->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(raster->pixels) +
                                                                 y * raster->pitch);
        clear += std::count(row, row + raster->w, 0u);
      }
      EXPECT_EQ(clear, long{raster->w} * raster->h) << "not clear";
      auto frame = blackFrame(200, 160);
      frame->drawSprite(*sprite, Affine2D::trs({100, 80}, 0, {1, 1}), {100.0f * size, 80.0f * size});
      frame->endFrame();
      EXPECT_TRUE(near(frame->readPixel(60, 50), kBlack));
    }
    int said = 0;
    for (const LogLine& line : log.lines()) said += line.text.find(c.error) != std::string::npos;
    EXPECT_EQ(said, 1) << "the missing library is told once";
    EXPECT_FALSE(log.contains("not a valid SVG")) << "the art is not at fault";

    // Art whose size only a parse can tell cannot load, and says why.
    std::string loadError;
    EXPECT_FALSE(Sprite::fromSvgData("<svg xmlns='http://www.w3.org/2000/svg' width='2cm' height='1cm'/>", "inches",
                                     &loadError));
    EXPECT_NE(loadError.find(c.error), std::string::npos) << loadError;
    std::string checkError;
    EXPECT_FALSE(sprite->validate(&checkError));
    EXPECT_NE(checkError.find(c.error), std::string::npos) << checkError;
  }
  // The system's library serves again; the pointers handed out before stay good.
  SvgLibrary::useLibraryFiles({});
  std::string error;
  ASSERT_NE(SvgLibrary::get(error), nullptr) << error;
  auto frame = blackFrame(200, 160);
  drawQuadrants(*frame, *sprite);
  frame->endFrame();
  EXPECT_TRUE(near(frame->readPixel(60, 50), kRed));
}

}  // namespace
}  // namespace fp
