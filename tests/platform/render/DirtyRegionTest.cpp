// A frame drawn only where it differs from the last one, and without what opaque draws hide,
// must give exactly the pixels of drawing it whole, whatever changes between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include <SDL.h>

#include <functional>
#include <utility>

#include "platform/render/CpuRaster.h"
#include "platform/render/Font.h"
#include "platform/render/PolylineRaster.h"
#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

using namespace render_test;

constexpr int kW = 160, kH = 120;

std::shared_ptr<Sprite> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return Sprite::fromPixels(w, h, rgba);
}

struct Art {
  std::shared_ptr<Sprite> backdrop = quadrants(), badge = Sprite::loadFile(dataPath("badge.svg")),
                          banner = solid(100, 20, 200, 60, 40), bar = solid(kW, 16, 30, 40, 120);
  std::shared_ptr<Font> font = Font::defaultFont();
};

// Frame t of a scene where something of every kind of draw changes now and then.
void drawScene(Renderer& r, const Art& a, int t, bool readMidFrame) {
  const int s = std::min(t, 38);  // the last two frames are the same
  r.beginFrame(s >= 20 && s <= 22 ? Color{0, 0, 0.4f, 1} : kBlack);
  if (s < 30 || s > 31) r.drawSprite(*a.backdrop, Affine2D::translation({kW / 2.0f, kH / 2.0f}), {kW, kH});
  r.drawSprite(*a.badge, Affine2D::trs({40.0f + s * 2, 60}, s % 3 == 0 ? s * 0.1f : 0, {s % 4 == 1 ? -1.0f : 1.0f, 1}),
               {40, 40}, {0.5f, 0.5f}, s % 2 ? Color{1, 0.5f, 0.5f, 0.8f} : kWhite);
  r.drawSprite(*a.badge, Affine2D::translation({120, 90}), {30, 30});
  if (readMidFrame) (void)r.readPixel(10, 10);
  r.drawSprite(*a.badge, Affine2D::translation({30, 15}), {24, 24}, {0.5f, 0.5f}, kWhite,
               {FillMethod::Radial360, std::fmod(s * 0.07f, 1.0f), 0, true});
  std::vector<Vec2> line;
  for (int i = 0; i < 2 + s % 10; ++i) line.push_back({20.0f + i * 12, 100.0f - (i % 2) * 10});
  r.drawPolyline(line, 6, 3, {1, 1, 0, 1}, {0, 1, 1, 0.7f}, 6);
  r.drawRect(Affine2D::translation({(s * 7) % 140 + 10.0f, 40}), {20, 14}, {0.5f, 0.5f}, {0.2f, 0.9f, 0.3f, 0.5f});
  r.drawRect(Affine2D::translation({145, 60}), {12, 12}, {0.5f, 0.5f}, s % 6 < 3 ? kBlue : kGreen);  // only its colour changes
  r.drawText(*a.font, 14, "frame " + std::to_string(s / 5), {60, 4, 90, 20}, {HAlign::Centre, VAlign::Middle},
             s % 10 < 5 ? kWhite : kYellow);
  if (s >= 10 && s <= 25)  // an opaque banner over the bottom, hiding what is drawn under it
    r.drawSprite(*a.banner, Affine2D::translation({80, 12}), {100, 20});
  r.drawSprite(*a.bar, Affine2D::translation({kW / 2.0f, kH - 8.0f}), {kW, 16});  // an opaque top bar
  r.endFrame();
}

// Each kind of draw, done whole and again once per tile of an uneven grid with the canvas
// clipped to the tile, must give the same pixels: the dirty rectangles rely on it.
TEST(DirtyRegion, ClippedDrawsTiledEqualTheDrawDoneWhole) {
  useDummyVideo();
  const Art art;
  SurfacePtr pixels = art.badge->rasterise(40, 40);
  const CpuRaster raster(std::move(pixels));
  const Vec2 path[] = {{10, 10}, {60, 90}, {90, 20}, {150, 100}, {120, 110}};
  const Vec2 diamond[] = {{80, 5}, {150, 60}, {80, 115}, {10, 60}};
  const Affine2D turn = Affine2D::trs({20, 20}, 0.6f, {0.4f, 0.4f}) * Affine2D::translation({-80, -60});
  PolylineRaster lines;
  const std::pair<const char*, std::function<void(SDL_Surface*)>> draws[] = {
      {"line", [&](SDL_Surface* s) { lines.draw(s, path, {18, 6, {1, 0.5f, 0, 0.6f}, {0, 0.5f, 1, 0.9f}, 6}); }},
      {"copy", [&](SDL_Surface* s) { raster.blendInto(s, SDL_Rect{0, 0, 40, 40}, 50, 35, true, false); }},
      {"mapped", [&](SDL_Surface* s) { raster.drawMapped(s, turn, diamond, 4, 0xc0ff8040u); }},
      {"shape", [&](SDL_Surface* s) { CpuRaster::fillShape(s, diamond, 4, 0x8040ff40u); }},
      {"fill", [&](SDL_Surface* s) { CpuRaster::fillRect(s, SDL_Rect{-5, 30, 120, 50}, 0x60ff0000u); }},
  };
  const int cutsX[] = {0, 33, 47, 110, kW}, cutsY[] = {0, 29, 61, 62, kH};
  for (const auto& [name, draw] : draws) {
    SurfacePtr whole = render_detail::makeSurface(kW, kH), tiled = render_detail::makeSurface(kW, kH);
    SDL_FillRect(whole.get(), nullptr, 0xff203040u);
    SDL_FillRect(tiled.get(), nullptr, 0xff203040u);
    draw(whole.get());
    for (int i = 0; i + 1 < 5; ++i)
      for (int j = 0; j + 1 < 5; ++j) {
        const SDL_Rect clip{cutsX[i], cutsY[j], cutsX[i + 1] - cutsX[i], cutsY[j + 1] - cutsY[j]};
        SDL_SetClipRect(tiled.get(), &clip);
        draw(tiled.get());
      }
    int wrong = 0, changed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Uint32 a = static_cast<Uint32*>(whole->pixels)[y * whole->pitch / 4 + x];
        wrong += a != static_cast<Uint32*>(tiled->pixels)[y * tiled->pitch / 4 + x];
        changed += a != 0xff203040u;
      }
    EXPECT_EQ(wrong, 0) << name;
    EXPECT_GT(changed, 500) << name;
  }
}

int differingPixels(const Renderer& a, const Renderer& b) {
  int n = 0;
  for (int y = 0; y < a.frameHeight(); ++y)
    for (int x = 0; x < a.frameWidth(); ++x) {
      const Color p = a.readFramePixel(x, y), q = b.readFramePixel(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
  return n;
}

// At a device scale too (a window smaller than the logical frame), where the tiles are frame pixels.
TEST(DirtyRegion, EveryFrameDrawnOnlyWhereItChangedEqualsTheFrameDrawnWhole) {
  useDummyVideo();
  const Art art;
  ASSERT_TRUE(art.backdrop && art.badge && art.banner && art.font);
  for (const float scale : {1.0f, 0.8f, 0.48f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    auto partial = Renderer::createHeadless(kW, kH, scale), whole = Renderer::createHeadless(kW, kH, scale);
    const long long framePixels = static_cast<long long>(partial->frameWidth()) * partial->frameHeight();
    whole->setDirtyRegions(false);
    int framesDrawnInPart = 0;
    for (int t = 0; t < 40; ++t) {
      drawScene(*partial, art, t, t == 15);
      drawScene(*whole, art, t, t == 15);
      ASSERT_EQ(differingPixels(*partial, *whole), 0) << "frame " << t;
      EXPECT_EQ(whole->frameStats().dirtyPixels, framePixels);
      framesDrawnInPart += partial->frameStats().dirtyPixels < framePixels;
    }
    EXPECT_GT(framesDrawnInPart, 25);
    EXPECT_EQ(partial->frameStats().dirtyPixels, 0) << "the last frame repeats the one before";
  }
}

TEST(DirtyRegion, DrawsUnderAnOpaqueOneAreLeftOutAndTheRestIsDrawnAroundIt) {
  useDummyVideo();
  const Art art;
  for (const bool hidden : {true, false}) {
    auto r = Renderer::createHeadless(kW, kH);
    r->setDirtyRegions(false);  // the frame whole: what is skipped is only what cannot show
    r->beginFrame({1, 0, 1, 1});
    r->drawSprite(*art.backdrop, Affine2D::translation({kW / 2.0f, kH / 2.0f}), {kW, kH});
    r->drawSprite(*art.badge, Affine2D::translation({80, hidden ? 12.0f : 60.0f}), {16, 16});
    r->drawSprite(*art.banner, Affine2D::translation({80, 12}), {100, 20});
    r->drawSprite(*art.bar, Affine2D::translation({kW / 2.0f, kH - 8.0f}), {kW, 16});
    r->endFrame();
    EXPECT_EQ(r->frameStats().commands, 4);
    // The badge under the banner is left out; the backdrop is drawn around the banner and the bar.
    EXPECT_EQ(r->frameStats().occluded, hidden ? 1 : 0);
    EXPECT_EQ(r->frameStats().hiddenPixels, 100 * 20 + kW * 16 + (hidden ? 16 * 16 : 0)) << "hidden " << hidden;
    EXPECT_TRUE(near(r->readPixel(80, 12), {200 / 255.0f, 60 / 255.0f, 40 / 255.0f, 1}));
    // The backdrop's bottom quadrants (red left, green right) on every side of the banner.
    const Probe around[] = {{5, 5, kRed}, {25, 12, kRed}, {135, 12, kGreen}, {60, 26, kRed}, {100, 26, kGreen},
                            {60, 0, kRed}, {100, 1, kGreen}, {60, kH - 17, kBlue}, {100, kH - 17, kYellow}};
    for (const Probe& p : around)
      EXPECT_TRUE(near(r->readPixel(p.x, p.y), p.color)) << "around the banner at " << p.x << "," << p.y;
    if (!hidden) {
      EXPECT_TRUE(lit(*r, 80, 60));
    }
  }
}

}  // namespace
}  // namespace fp
