// A renderer with a device scale below 1 (a window smaller than the logical frame) draws the same
// picture as the full-size frame shrunk, lays text out as at full size, and maps logical pixels
// to its own.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Texture.h"
#include "platform/render/TtfLibrary.h"

namespace fp {
namespace {

using namespace render_test;

// The text's white pixels as the library renders them: a row-major alpha map and its size.
struct GlyphRun {
  int w = 0, h = 0;
  std::vector<Uint8> alpha;
};

GlyphRun render(const TtfLibrary& ttf, TTF_Font* face, const std::string& text, Uint32 wrap) {
  GlyphRun run;
  SurfacePtr s(ttf.renderUtf8BlendedWrapped(face, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap));
  if (!s) return run;
  s.reset(SDL_ConvertSurfaceFormat(s.get(), render_detail::kPixelFormat, 0));
  run.w = s->w;
  run.h = s->h;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      run.alpha.push_back(static_cast<Uint8>(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 24));
  return run;
}

// True when small, placed at column dx of big (same height), gives big's pixels, and big has no
// ink elsewhere.
bool sameInk(const GlyphRun& small, const GlyphRun& big, int dx) {
  if (small.h != big.h || dx < 0 || dx + small.w > big.w) return false;
  for (int y = 0; y < big.h; ++y)
    for (int x = 0; x < big.w; ++x) {
      const bool inside = x >= dx && x < dx + small.w;
      const Uint8 want = inside ? small.alpha[static_cast<std::size_t>(y * small.w + x - dx)] : 0;
      if (big.alpha[static_cast<std::size_t>(y * big.w + x)] != want) return false;
    }
  return true;
}

// The lines the renderer breaks text into are the library's own: drawn unwrapped, line by line,
// they give the very pixels of its word wrap (so text drawn below scale 1 breaks where it does at
// 1). The library makes a wrapped run as wide as the wrap width, so the lines sit in it as aligned.
TEST(DeviceScale, TextBrokenIntoLinesEqualsTheLibrarysWordWrap) {
  auto font = Font::defaultFont();
  ASSERT_TRUE(font);
  const TtfLibrary& ttf = font->library();
  const int size = 24;
  TTF_Font* face = font->atSize(size);
  ASSERT_TRUE(face);
  struct Case {
    std::string text;
    int wrap;
  };
  const std::string play = "Four Paths play";
  const int fits = static_cast<int>(font->measureLine(size, play).x);
  const Case cases[] = {
      {"Four Paths play well", fits},      // the third word just fits
      {"Four Paths play well", fits - 1},  // and just does not
      {"Four Paths play well", fits + 1},
      {"Unbreakablewordthatistoolong and more", 120},  // cut mid-word
      {"two\nlines and a long tail after them", 150},  // a newline ends a line
      {"  spaced   out  words here ", 90},
      {"tab\tseparated\twords", 80},
      {"short", 400},
      {"a\n\nb", 300},  // an empty line
      {"Niveau termin\xc3\xa9 \xe2\x80\x94 bravo encore", 140},  // two- and three-byte characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' at " << c.wrap);
    for (int align : {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT}) {
      ttf.setFontWrappedAlign(face, align);
      const GlyphRun wrapped = render(ttf, face, c.text, static_cast<Uint32>(c.wrap));
      const std::string lines = font->wrapLines(size, c.text, c.wrap);
      const GlyphRun byLine = render(ttf, face, lines, 0);
      ASSERT_GT(wrapped.h, 0);
      EXPECT_EQ(byLine.h, wrapped.h) << "lines: '" << lines << "'";
      const int spare = wrapped.w - byLine.w;
      const bool same = align == TTF_WRAPPED_ALIGN_LEFT    ? sameInk(byLine, wrapped, 0)
                        : align == TTF_WRAPPED_ALIGN_RIGHT ? sameInk(byLine, wrapped, spare)
                                                           : sameInk(byLine, wrapped, spare / 2) ||
                                                                 sameInk(byLine, wrapped, (spare + 1) / 2);
      EXPECT_TRUE(same) << "lines: '" << lines << "', align " << align << ", widths " << byLine.w << " / "
                        << wrapped.w;
    }
  }
  EXPECT_EQ(font->wrapLines(size, "no wrap width", 0), "no wrap width");
}

constexpr int kW = 250, kH = 200;

struct Art {
  std::shared_ptr<Sprite> backdrop = quadrants(), badge = Sprite::loadFile(dataPath("badge.svg"));
  std::shared_ptr<Texture> checks;
  std::shared_ptr<Font> font = Font::defaultFont();
  Art() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) rgba.insert(rgba.end(), {static_cast<std::uint8_t>((x + y) % 2 ? 240 : 20), 90, 160, 255});
    checks = Texture::fromPixels(8, 8, rgba);
  }
};

// One frame with every kind of draw: art scaled, rotated, mirrored and tinted, a texture, fills
// plain and radial, a tapered translucent polyline and text.
void drawScene(Renderer& r, const Art& a) {
  r.beginFrame({0.1f, 0.1f, 0.15f, 1});
  r.drawSprite(*a.backdrop, Affine2D::translation({125, 100}), {250, 200});
  r.drawSprite(*a.badge, Affine2D::trs({70, 130}, 0.5f, {-1, 1}), {80, 80}, {0.5f, 0.5f}, {1, 0.6f, 0.6f, 0.9f});
  r.drawSprite(*a.badge, Affine2D::translation({190, 60}), {60, 60});
  r.drawTexture(*a.checks, Affine2D::trs({200, 150}, 0.3f, {1, 1}), {48, 48});
  r.drawRect(Affine2D::translation({20, 20}), {60, 40}, {0, 0}, {0.9f, 0.9f, 0.2f, 0.7f});
  r.drawRect(Affine2D::translation({150, 100}), {50, 50}, {0.5f, 0.5f}, kWhite, {FillMethod::Radial360, 0.6f, 0, true});
  const Vec2 line[] = {{15, 180}, {90, 150}, {140, 190}, {235, 110}};
  r.drawPolyline(line, 14, 6, {1, 1, 1, 0.8f}, {0.2f, 1, 0.4f, 1}, 8);
  r.drawText(*a.font, 28, "Level 12", {30, 60, 190, 40}, {HAlign::Centre, VAlign::Middle}, kWhite);
  r.drawText(*a.font, 20, "tinted", {10, 0, 120, 24}, {HAlign::Left, VAlign::Bottom}, {1, 0.4f, 0.2f, 1});
  r.endFrame();
}

// The full-size frame averaged over each frame pixel's area at scale s (a box filter).
Color boxFiltered(const Renderer& full, float s, int fx, int fy) {
  const float x0 = fx / s, x1 = (fx + 1) / s, y0 = fy / s, y1 = (fy + 1) / s;
  Color sum{0, 0, 0, 0};
  float weight = 0;
  for (int y = static_cast<int>(y0); y < std::min(kH, static_cast<int>(std::ceil(y1))); ++y)
    for (int x = static_cast<int>(x0); x < std::min(kW, static_cast<int>(std::ceil(x1))); ++x) {
      const float w = (std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x))) *
                      (std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y)));
      const Color c = full.readPixel(x, y);
      sum = {sum.r + w * c.r, sum.g + w * c.g, sum.b + w * c.b, sum.a + w * c.a};
      weight += w;
    }
  return {sum.r / weight, sum.g / weight, sum.b / weight, sum.a / weight};
}

// Where the two texts of the scene are, logical pixels.
constexpr PixelRect kTitle{30, 60, 190, 40}, kLabel{10, 0, 120, 24};

// Differences between a frame at scale s and the full-size one box-filtered, apart for text
// (glyphs hinted at another size differ pixel by pixel) and together over each text's rect.
struct Comparison {
  double mean = 0;  // mean largest channel difference outside the texts
  int far = 0;      // pixels outside the texts off by more than a quarter
  int pixels = 0;
  double ink[2] = {0, 0}, fullInk[2] = {0, 0};  // summed brightness inside each text's rect
  Vec2 centre[2], fullCentre[2];                // where it sits, frame pixels
};

Comparison compare(const Renderer& small, const Renderer& full, float s) {
  Comparison c;
  const PixelRect texts[2] = {kTitle, kLabel};
  for (int y = 0; y < small.frameHeight(); ++y)
    for (int x = 0; x < small.frameWidth(); ++x) {
      const Color got = small.readFramePixel(x, y), want = boxFiltered(full, s, x, y);
      int in = -1;
      for (int t = 0; t < 2; ++t)
        if (x + 1 >= texts[t].x * s && x <= (texts[t].x + texts[t].width) * s && y + 1 >= texts[t].y * s &&
            y <= (texts[t].y + texts[t].height) * s)
          in = t;
      if (in < 0) {
        const float e = std::max({std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b)});
        c.mean += e;
        c.far += e > 0.25f;
        ++c.pixels;
        continue;
      }
      // The texts lie over plain backgrounds: ink is what is brighter than the darkest pixel there.
      const float g = got.r + got.g + got.b, w = want.r + want.g + want.b;
      c.ink[in] += g;
      c.fullInk[in] += w;
      c.centre[in] += Vec2{static_cast<float>(x), static_cast<float>(y)} * g;
      c.fullCentre[in] += Vec2{static_cast<float>(x), static_cast<float>(y)} * w;
    }
  c.mean /= std::max(c.pixels, 1);
  for (int t = 0; t < 2; ++t) {
    c.centre[t] = c.centre[t] * static_cast<float>(1 / std::max(c.ink[t], 1e-9));
    c.fullCentre[t] = c.fullCentre[t] * static_cast<float>(1 / std::max(c.fullInk[t], 1e-9));
  }
  return c;
}

TEST(DeviceScale, AFrameAtAScaleIsTheFullSizeFrameShrunk) {
  useDummyVideo();
  const Art art;
  ASSERT_TRUE(art.backdrop && art.badge && art.checks && art.font);
  auto full = Renderer::createHeadless(kW, kH);
  drawScene(*full, art);
  for (const float s : {0.5f, 0.48f, 0.3f}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    auto small = Renderer::createHeadless(kW, kH, s);
    ASSERT_EQ(small->frameWidth(), std::lround(kW * s));
    ASSERT_EQ(small->frameHeight(), std::lround(kH * s));
    EXPECT_EQ(small->width(), kW);  // the logical frame is unchanged
    drawScene(*small, art);
    const Comparison c = compare(*small, *full, s);
    // Edges differ a little (art rasterised at its small size, seams where two shapes share an
    // edge between pixels); a draw placed or sized wrongly differs over whole areas.
    EXPECT_LT(c.mean, 0.025) << "mean difference";
    EXPECT_LT(c.far, c.pixels / 40) << "pixels far off";
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(t == 0 ? "title" : "label");
      EXPECT_NEAR(c.ink[t], c.fullInk[t], 0.15 * c.fullInk[t]) << "the text's weight";
      EXPECT_NEAR(c.centre[t].x, c.fullCentre[t].x, 0.6f) << "the text's place";
      EXPECT_NEAR(c.centre[t].y, c.fullCentre[t].y, 0.6f) << "the text's place";
    }
  }
}

// Logical pixels are read at the frame pixel under their centre; art is rasterised at the size
// it has in the frame; a saved frame is the frame's own size.
TEST(DeviceScale, LogicalPixelsMapToTheFramesOwn) {
  useDummyVideo();
  auto art = quadrants();
  auto r = Renderer::createHeadless(200, 100, 0.25f);
  ASSERT_EQ(r->frameWidth(), 50);
  ASSERT_EQ(r->frameHeight(), 25);
  r->beginFrame(kBlack);
  r->drawRect(Affine2D::translation({40, 20}), {40, 40}, {0, 0}, kRed);  // frame pixels 10..19 x 5..14
  r->drawSprite(*art, Affine2D::translation({150, 50}), {100, 80});
  r->endFrame();
  const Probe probes[] = {{40, 20, kRed},   {79, 59, kRed},  {38, 20, kBlack}, {40, 18, kBlack},
                          {81, 40, kBlack}, {60, 61, kBlack}, {110, 20, kRed}, {190, 80, kYellow}};
  for (const Probe& p : probes) EXPECT_TRUE(near(r->readPixel(p.x, p.y), p.color)) << p.x << "," << p.y;
  EXPECT_TRUE(near(r->readFramePixel(10, 5), kRed));
  EXPECT_TRUE(near(r->readFramePixel(19, 14), kRed));
  EXPECT_TRUE(near(r->readFramePixel(20, 14), kBlack));
  EXPECT_EQ(r->readFramePixel(50, 0), (Color{0, 0, 0, 0}));  // outside the frame
  EXPECT_EQ(r->readPixel(200, 0), (Color{0, 0, 0, 0}));
  EXPECT_TRUE(r->cachedSpriteRaster(*art, 25, 20)) << "the art was not rasterised at its size in the frame";
  EXPECT_FALSE(r->cachedSpriteRaster(*art, 100, 80));
  const std::string png = testing::TempDir() + "device-scale.png";
  ASSERT_TRUE(r->savePng(png));
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto tex = Texture::fromEncoded(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 50);
  EXPECT_EQ(tex->height(), 25);
}

// Rows of ink in a frame (bottom up), each as its first and last lit row and its ink's extent.
struct InkLine {
  int bottom, top, left, right;
};

std::vector<InkLine> inkLines(const Renderer& r) {
  std::vector<InkLine> lines;
  bool inLine = false;
  for (int y = 0; y < r.frameHeight(); ++y) {
    int left = r.frameWidth(), right = -1;
    for (int x = 0; x < r.frameWidth(); ++x) {
      const Color c = r.readFramePixel(x, y);
      if (c.r + c.g + c.b > 0.6f) left = std::min(left, x), right = std::max(right, x);
    }
    if (right < 0) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back({y, y, left, right});
    InkLine& l = lines.back();
    l.top = y;
    l.left = std::min(l.left, left);
    l.right = std::max(l.right, right);
    inLine = true;
  }
  return lines;
}

// Text that only just fits its width (or only just does not) breaks into the same lines at scale
// 0.48 as at 1, though glyphs hinted at the smaller size are not exactly 0.48 times as wide.
TEST(DeviceScale, TextWrapsAsAtFullSize) {
  useDummyVideo();
  auto font = Font::defaultFont();
  ASSERT_TRUE(font);
  const float s = 0.48f;
  struct Case {
    const char* text;
    float width;
  };
  auto fitting = [&](const char* firstLine, float slack) { return font->measureLine(36, firstLine).x + slack; };
  // The widths in numbers are ones where the smaller face's own wrapping breaks elsewhere.
  const Case cases[] = {{"Four Paths play well", fitting("Four Paths play", 0)},
                        {"Four Paths play well", fitting("Four Paths play", -1)},
                        {"Four Paths play well", 354},
                        {"Four Paths play well", 283},
                        {"Four Paths play well", 197},
                        {"Houses wait for walkers of their colour", 145},
                        {"Houses wait for walkers of their colour", fitting("Houses wait for", 0)},
                        {"Level complete, claim your gems", fitting("Level complete,", 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' at " << c.width);
    const float width = c.width;
    const PixelRect rect{20, 20, width, 200};
    std::vector<InkLine> at[2];
    for (int k = 0; k < 2; ++k) {
      auto r = Renderer::createHeadless(static_cast<int>(width) + 40, 240, k == 0 ? 1 : s);
      r->beginFrame(kBlack);
      r->drawText(*font, 36, c.text, rect, {HAlign::Left, VAlign::Top}, kWhite);
      r->endFrame();
      at[k] = inkLines(*r);
    }
    ASSERT_GE(at[0].size(), 2u);
    ASSERT_EQ(at[1].size(), at[0].size()) << "another number of lines";
    for (std::size_t i = 0; i < at[0].size(); ++i) {
      SCOPED_TRACE(testing::Message() << "line " << i);
      EXPECT_NEAR(at[1][i].right, at[0][i].right * s, 6) << "another line end";  // a word is 15+
      EXPECT_NEAR(at[1][i].left, at[0][i].left * s, 2);
      EXPECT_NEAR(at[1][i].top, at[0][i].top * s, 3);
    }
  }
}

// Frames only measured (nobody reads them) keep the sizes their art had in the frame: a frame
// read later draws from the same rasters as drawing every frame at that scale.
TEST(DeviceScale, MeasuredFramesChooseTheRastersDrawnFramesDo) {
  useDummyVideo();
  auto badge = Sprite::loadFile(dataPath("badge.svg"));
  ASSERT_TRUE(badge);
  const float s = 0.48f;
  // The last frame's raster depends on the frames before: a size come to rest, one on the move.
  const std::vector<std::vector<float>> runs = {{1.0f, 1.2f, 1.2f, 1.2f}, {1.0f, 1.0f, 1.13f, 1.27f, 1.41f}};
  for (const auto& sizes : runs) {
    SCOPED_TRACE(testing::Message() << sizes.size() << " frames");
    auto every = Renderer::createHeadless(200, 200, s), measured = Renderer::createHeadless(200, 200, s);
    auto draw = [&](Renderer& r, float size) {
      r.drawSprite(*badge, Affine2D::trs({100, 100}, 0, {size, size}), {120, 120});
    };
    for (float size : sizes) {
      every->beginFrame(kBlack);
      draw(*every, size);
      every->endFrame();
      measured->setMeasureOnly(true);
      measured->beginFrame(kBlack);
      draw(*measured, size);
      measured->setMeasureOnly(false);
    }
    measured->beginRedraw(kBlack);
    draw(*measured, sizes.back());
    measured->endFrame();
    int differing = 0;
    for (int y = 0; y < every->frameHeight(); ++y)
      for (int x = 0; x < every->frameWidth(); ++x)
        differing += !(every->readFramePixel(x, y) == measured->readFramePixel(x, y));
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace fp
