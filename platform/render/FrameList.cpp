#include "platform/render/FrameList.h"

#include <algorithm>
#include <cstring>

#include "platform/render/CpuRaster.h"

namespace fp::render_detail {

namespace {

// Folds values into a 64-bit identity (a multiply-xorshift mix; collisions are not a concern at
// a few hundred draws a frame).
struct Identity {
  std::uint64_t h = 0x84222325cbf29ce4ull;
  void add(std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
  }
  void add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    add(static_cast<std::uint64_t>(bits));
  }
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  void add(const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add(const PixelBox& b) {
    add(b.x0);
    add(b.y0);
    add(b.x1);
    add(b.y1);
  }
};

bool sameDraw(const DrawCommand& a, const DrawCommand& b) {
  return a.identity == b.identity && a.kind == b.kind && a.bounds == b.bounds;
}

// How far ahead in the shown list a draw is looked for when the lists part: a draw added or
// removed in the middle then costs only its own pixels.
constexpr std::size_t kLookahead = 64;

}  // namespace

void FrameList::resize(int width, int height) {
  tilesX_ = (std::max(width, 1) + kTile - 1) / kTile;
  tilesY_ = (std::max(height, 1) + kTile - 1) / kTile;
  dirty_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, 0);
  canvasKnown_ = false;
}

void FrameList::begin(std::uint32_t clear) {
  if (executed_) {
    // The canvas now shows what was done of this frame.
    commands_.resize(done_);
    std::swap(commands_, shown_);
    shownClear_ = clear_;
  }
  commands_.clear();
  points_.clear();
  clear_ = clear;
  executed_ = false;
  done_ = 0;
}

DrawCommand& FrameList::add() {
  commands_.emplace_back();
  return commands_.back();
}

void FrameList::seal() {
  DrawCommand& c = commands_.back();
  if (c.bounds.empty()) {
    commands_.pop_back();
    return;
  }
  Identity id;
  id.add(static_cast<std::uint64_t>(c.kind));
  id.add(c.raster ? c.raster->serial() : 0);
  id.add(static_cast<std::uint64_t>(c.colour));
  switch (c.kind) {
    case DrawCommand::Kind::Copy:
      for (int v : {c.srcX, c.srcY, c.srcW, c.srcH, c.x, c.y, static_cast<int>(c.flipX), static_cast<int>(c.flipY)})
        id.add(v);
      break;
    case DrawCommand::Kind::Mapped:
      for (float v : {c.map.a, c.map.b, c.map.c, c.map.d, c.map.tx, c.map.ty}) id.add(v);
      [[fallthrough]];
    case DrawCommand::Kind::Shape:
      id.add(c.cornerCount);
      for (int i = 0; i < c.cornerCount; ++i) {
        id.add(c.corners[static_cast<std::size_t>(i)].x);
        id.add(c.corners[static_cast<std::size_t>(i)].y);
      }
      break;
    case DrawCommand::Kind::Fill:
      id.add(c.box);
      break;
    case DrawCommand::Kind::Line:
      id.add(c.style.startWidth);
      id.add(c.style.endWidth);
      id.add(c.style.startColor);
      id.add(c.style.endColor);
      id.add(c.style.capVertices);
      for (std::size_t i = 0; i < c.pointCount; ++i) {
        id.add(points_[c.firstPoint + i].x);
        id.add(points_[c.firstPoint + i].y);
      }
      break;
  }
  c.identity = id.h;
}

void FrameList::markDirty(const PixelBox& b) {
  if (b.empty()) return;
  const int tx0 = std::max(0, b.x0 / kTile), tx1 = std::min(tilesX_ - 1, (b.x1 - 1) / kTile);
  const int ty0 = std::max(0, b.y0 / kTile), ty1 = std::min(tilesY_ - 1, (b.y1 - 1) / kTile);
  for (int ty = ty0; ty <= ty1; ++ty)
    std::fill_n(dirty_.begin() + static_cast<std::ptrdiff_t>(ty) * tilesX_ + tx0, tx1 - tx0 + 1, std::uint8_t{1});
}

void FrameList::findDirty() {
  if (!compare_ || !canvasKnown_ || clear_ != shownClear_) {
    std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{1});
    return;
  }
  std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{0});
  // Pair the draws of both lists in order; what stays unpaired changed. Outside the boxes of the
  // unpaired draws, every pixel is drawn by the same draws in the same order as in the canvas.
  std::size_t i = 0, j = 0;
  const std::size_t n = commands_.size(), m = shown_.size();
  while (i < n && j < m) {
    if (sameDraw(commands_[i], shown_[j])) {
      ++i;
      ++j;
      continue;
    }
    std::size_t k = j + 1;
    const std::size_t limit = std::min(m, j + kLookahead);
    while (k < limit && !sameDraw(commands_[i], shown_[k])) ++k;
    if (k < limit) {
      for (std::size_t q = j; q < k; ++q) markDirty(shown_[q].bounds);
      j = k + 1;
    } else {
      markDirty(commands_[i].bounds);
    }
    ++i;
  }
  for (; i < n; ++i) markDirty(commands_[i].bounds);
  for (; j < m; ++j) markDirty(shown_[j].bounds);
}

void FrameList::buildRects(int width, int height) {
  // Runs of dirty tiles per tile row, merged downwards while a run keeps its columns.
  rects_.clear();
  std::size_t openBegin = 0, openEnd = 0;  // rects_ [openBegin, openEnd) end at the row above
  for (int ty = 0; ty < tilesY_; ++ty) {
    const std::size_t rowBegin = rects_.size();
    const int y0 = ty * kTile, y1 = std::min(height, y0 + kTile);
    for (int tx = 0; tx < tilesX_;) {
      if (!dirty_[static_cast<std::size_t>(ty) * tilesX_ + tx]) {
        ++tx;
        continue;
      }
      const int start = tx;
      while (tx < tilesX_ && dirty_[static_cast<std::size_t>(ty) * tilesX_ + tx]) ++tx;
      const int x0 = start * kTile, x1 = std::min(width, tx * kTile);
      bool extended = false;
      for (std::size_t k = openBegin; k < openEnd; ++k)
        if (rects_[k].x0 == x0 && rects_[k].x1 == x1 && rects_[k].y1 == y0) {
          rects_[k].y1 = y1;
          // Keep it open: move it among this row's rects.
          rects_.push_back(rects_[k]);
          rects_[k].x1 = rects_[k].x0;  // emptied; dropped below
          extended = true;
          break;
        }
      if (!extended) rects_.push_back({x0, y0, x1, y1});
    }
    openBegin = rowBegin;
    openEnd = rects_.size();
  }
  std::erase_if(rects_, [](const PixelBox& r) { return r.empty(); });
}

}  // namespace fp::render_detail
