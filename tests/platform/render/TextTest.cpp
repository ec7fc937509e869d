/*
 * Draws text into off-screen frames and judges it by the pixels read back and by the frame's cache
 * counters. Most tests draw white on black with the font opened in SetUp, then let scan() split
 * the lit pixels into those inside and outside the target rect. Positions are in frame coordinates
 * with y running upwards, so text at the top has the larger y. The last test needs no frame: it
 * covers a font file that cannot be opened.
 */
#include "platform/render/Font.h"

#include "RenderTestSupport.h"

namespace fp {
namespace {

using namespace render_test;

// The means hold running sums while scan() loops and become averages at its end; they stay 0 if
// nothing inside is lit.
struct LitBox {
  int count = 0, outside = 0;
  float meanX = 0, meanY = 0;
};

// Counts lit pixels inside and outside rect, and where inside ones sit on average.
LitBox scan(const Renderer& frame, const PixelRect& rect) {
  LitBox box;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      if (!lit(frame, x, y)) continue;
      // The far edges are exclusive: a rect of {20, 30, 200, 60} takes in x 20 to 219 and y 30 to
      // 89.
      const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
      if (!inside) {
        ++box.outside;
        continue;
      }
      ++box.count;
      box.meanX += x;
      box.meanY += y;
    }
  // Without the check an empty rect would divide 0 by 0 and give NaN means.
  if (box.count) box.meanX /= box.count, box.meanY /= box.count;
  return box;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::defaultFont();
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
    // font_ unchecked.
    ASSERT_TRUE(font_) << "install fonts-dejavu-core";
  }
  std::shared_ptr<Font> font_;
};

TEST_F(TextTest, DrawsInsideItsRectAndNowhereElse) {
  auto frame = blackFrame(300, 120);
  const PixelRect rect{20, 30, 200, 60};
  frame->drawText(*font_, 24, "Four Paths", rect, {HAlign::Centre, VAlign::Middle}, kWhite);
  const LitBox box = scan(*frame, rect);
  EXPECT_GT(box.count, 100);
  EXPECT_EQ(box.outside, 0);
  // The rect's middle is (20 + 200 / 2, 30 + 60 / 2) = (120, 60); the tolerance is for ink that is
  // not spread evenly around it.
  EXPECT_NEAR(box.meanX, 120, 15);  // centred
  EXPECT_NEAR(box.meanY, 60, 8);
}

TEST_F(TextTest, LongTextIsClippedToTheRect) {
  auto frame = blackFrame(300, 120);
  const PixelRect rect{40, 40, 60, 20};
  frame->drawText(*font_, 30, "a much longer line than fits", rect, {HAlign::Left, VAlign::Top}, kWhite);
  const LitBox box = scan(*frame, rect);
  // Clipping must cut the text at the edge, not drop it whole.
  EXPECT_GT(box.count, 0);
  EXPECT_EQ(box.outside, 0);
}

TEST_F(TextTest, AlignmentMovesTheTextInsideTheRect) {
  struct AlignCase {
    TextAlign align;
    float x, y;  // expected centre of the ink
  };
  const PixelRect rect{0, 0, 300, 120};
  const AlignCase cases[] = {
      {{HAlign::Left, VAlign::Top}, 25, 105},    {{HAlign::Right, VAlign::Top}, 275, 105},
      {{HAlign::Left, VAlign::Bottom}, 25, 12},  {{HAlign::Right, VAlign::Bottom}, 275, 12},
      {{HAlign::Centre, VAlign::Middle}, 150, 60},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << int(c.align.horizontal) << "/" << int(c.align.vertical));
    auto frame = blackFrame(300, 120);
    frame->drawText(*font_, 20, "Hello", rect, c.align, kWhite);
    const LitBox box = scan(*frame, rect);
    EXPECT_NEAR(box.meanX, c.x, 12);
    EXPECT_NEAR(box.meanY, c.y, 8);
  }
}

TEST_F(TextTest, GlyphRunIsCachedAcrossFramesAndColours) {
  auto frame = blackFrame(300, 120);
  const PixelRect rect{0, 0, 300, 120};
  frame->drawText(*font_, 24, "Level 12", rect, {}, kWhite);
  // The baseline after the first draw: the same text and size in another colour must add no miss
  // to it.
  const std::size_t made = frame->cacheStats().misses;
  frame->beginFrame(kBlack);
  frame->drawText(*font_, 24, "Level 12", rect, {}, kRed);
  EXPECT_EQ(frame->cacheStats().misses, made);
  // The cached white run tinted red must still come out red.
  Color brightest{0, 0, 0, 1};
  // Antialiased edges are darker blends, so the pixel with the most red stands for the full text
  // colour. An untinted white one would also have full red, but fails the comparison on green and
  // blue.
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150; ++x)
      if (Color c = frame->readPixel(x, y); c.r > brightest.r) brightest = c;
  EXPECT_TRUE(near(brightest, kRed, 0.02f));
  // One size up, 25 for 24, needs glyphs of its own: exactly one more miss.
  frame->drawText(*font_, 25, "Level 12", rect, {}, kRed);
  EXPECT_EQ(frame->cacheStats().misses, made + 1);
}

TEST(Font, MissingFileFailsWithPath) {
  std::string error;
  EXPECT_FALSE(Font::loadFile("/nonexistent/face.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/face.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace fp
