// SVG art is read, not parsed, until it is rasterised: its size comes from the root element, the
// parsed document lives only while a raster is made, and a fault in the body shows then.
#include <malloc.h>

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"

namespace fp {
namespace {

using namespace render_test;

// The name is there to label a failed row; the svg text goes straight to declaredSvgSize and the
// result is compared with size.
struct SizeCase {
  const char* name;
  const char* svg;
  std::optional<Vec2> size;  // empty: only a full parse can tell
};

// The rows mostly hold just an opening tag, so a size has to come out without a well-formed
// document behind it. A viewBox counts by its third and fourth numbers: '-5,-5, 10.5,20' gives
// 10.5 by 20. It does not stand in for a size that is half given or in percent: width 10 with a 5
// by 5 viewBox expects no answer.
const SizeCase kSizes[] = {
    {"plain numbers", "<svg width='120' height='80'>", Vec2{120, 80}},
    {"px and spaces", "<svg  width = \" 12.5px \"\n height=\"7px\" >", Vec2{12.5f, 7}},
    {"after a declaration and comments", "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- a <svg width='1'> -->\n"
                                         "<svg xmlns='http://www.w3.org/2000/svg' height='30' width='40'/>",
     Vec2{40, 30}},
    {"viewBox alone", "<svg viewBox='0 0 64 32'>", Vec2{64, 32}},
    {"viewBox with commas and offsets", "<svg viewBox='-5,-5, 10.5,20'>", Vec2{10.5f, 20}},
    {"width and height win over viewBox", "<svg viewBox='0 0 10 10' width='100' height='50'>", Vec2{100, 50}},
    {"an exponent", "<svg width='1e2' height='2E1'>", Vec2{100, 20}},
    {"other units", "<svg width='2cm' height='1cm'>", std::nullopt},
    {"a percentage", "<svg width='100%' height='100%' viewBox='0 0 5 5'>", std::nullopt},
    {"width alone", "<svg width='10' viewBox='0 0 5 5'>", std::nullopt},
    {"zero", "<svg width='0' height='10'>", std::nullopt},
    {"negative", "<svg width='-4' height='10'>", std::nullopt},
    {"an entity", "<svg width='1&#48;' height='10'>", std::nullopt},
    {"a doctype", "<!DOCTYPE svg [<!ENTITY w '10'>]><svg width='10' height='10'>", std::nullopt},
    {"a short viewBox", "<svg viewBox='0 0 5'>", std::nullopt},
    {"no size at all", "<svg xmlns='http://www.w3.org/2000/svg'>", std::nullopt},
    {"another root", "<html width='10' height='10'>", std::nullopt},
    {"a longer tag name", "<svgx width='10' height='10'>", std::nullopt},
    {"an unclosed tag", "<svg width='10' height='10'", std::nullopt},
    {"an unclosed value", "<svg width='10 height='10'>", std::nullopt},
    {"an unclosed comment", "<!-- <svg width='10' height='10'>", std::nullopt},
    {"nothing", "", std::nullopt},
};

TEST(SvgLoading, TheRootElementGivesTheSizeOnlyInPlainPixels) {
  for (const auto& c : kSizes) {
    const auto size = render_detail::declaredSvgSize(c.svg);
    // Fatal on purpose: past this line both optionals are filled or both are empty, so the
    // dereference of c.size below cannot hit an empty one.
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.name;
    if (size) {
      EXPECT_EQ(*size, *c.size) << c.name;
    }
  }
}

TEST(SvgLoading, ARootInOtherUnitsIsSizedByAFullParse) {
  useDummyVideo();
  std::string error;
  auto s = Sprite::fromSvgData(
      "<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='0.5in'><rect width='10' height='10'/></svg>",
      "inches.svg", &error);
  ASSERT_TRUE(s) << error;
  // librsvg's own reading of inches, not the bare numbers.
  EXPECT_GT(s->nativeSize().y, 10);
  // 1in by 0.5in is 2:1 at any resolution, so this check names no dots-per-inch value. The bound
  // of 10 above is what rules out a plain 1 by 0.5.
  EXPECT_EQ(s->nativeSize().x, 2 * s->nativeSize().y);
  EXPECT_TRUE(s->validate(&error)) << error;
}

TEST(SvgLoading, AFaultInTheBodyShowsWhenFirstRasterisedOnceAndDrawsClear) {
  useDummyVideo();
  std::string error;
  auto s = Sprite::loadFile(dataPath("broken-body.svg"), &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->nativeSize(), (Vec2{20, 10}));
  // Loading succeeded from the root alone; validate looks at the body too, and its message must
  // name the file so that broken art can be found.
  EXPECT_FALSE(s->validate(&error));
  EXPECT_NE(error.find("broken-body.svg"), std::string::npos) << error;
  // Capture starts after validate, so the count below covers what the rasterise calls log.
  LogCapture log;
  // The second pass shows that a failed raster stays clear when asked for again, without a second
  // report.
  for (int i = 0; i < 2; ++i) {
    SurfacePtr raster = s->rasterise(20, 10);
    ASSERT_TRUE(raster);
    const auto* px = static_cast<const Uint32*>(raster->pixels);
    // Alpha is read from the top byte of each 32-bit pixel. The flat index relies on rows without
    // padding: 20 pixels take 80 bytes.
    for (int p = 0; p < raster->w * raster->h; ++p) ASSERT_EQ(px[p] >> 24, 0u) << "pixel " << p << " of pass " << i;
  }
  int reports = 0;
  for (const auto& l : log.lines())
    if (l.text.find("broken-body.svg") != std::string::npos && l.text.find("not a valid SVG") != std::string::npos)
      ++reports;
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(s->flatColor());
}

// glibc serves large blocks by mmap and counts them in hblkhd, apart from the arena bytes in
// uordblks, so both are needed or a big buffer would go unseen.
std::size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

TEST(SvgLoading, ARasterisedSpriteKeepsItsTextNotTheParsedDocument) {
  useDummyVideo();
  std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>";
  // The 400 rects make about 22,700 bytes of text, enough for a retained parse tree to stand out
  // against the 16 KiB allowance below.
  for (int i = 0; i < 400; ++i)
    text.append("<rect x='").append(std::to_string(i)).append("' y='3' width='1' height='9' fill='#123456'/>");
  text.append("</svg>");
  (void)Sprite::fromSvgData(text)->rasterise(8, 8);  // librsvg's own first-use state is not the sprite's
  // Taken after the warm-up raster and before the sprite exists, so the difference is what this
  // sprite holds.
  const std::size_t before = heapInUse();
  auto s = Sprite::fromSvgData(text);
  ASSERT_TRUE(s);
  (void)s->rasterise(8, 8);
  (void)s->flatColor();
  // Read while s is alive and after both calls, so anything either of them leaves behind is
  // counted.
  const std::size_t held = heapInUse() - before;
  // The text (and a little bookkeeping); the parsed document is several times larger.
  EXPECT_LT(held, text.size() + 16 * 1024) << "text " << text.size() << " bytes, held " << held;
  // One raster was asked for, at 8 by 8; flatColor must not add to the count.
  EXPECT_EQ(s->rasterCount(), 1);
}

TEST(SvgLoading, EveryShippedSvgReadsAndItsRootSizeIsTheDocumentsOwn) {
  useDummyVideo();
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(FP_TEST_DATA "/../../resources")) {
    if (e.path().extension() != ".svg") continue;
    ++files;
    std::string error;
    auto s = Sprite::loadFile(e.path().string(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->validate(&error)) << error;
  }
  // A walk that matched no files would pass the loop without checking anything, so a minimum
  // number is required.
  EXPECT_GT(files, 50);
}

}  // namespace
}  // namespace fp
