#pragma once
// Owns the renderer and draws the frame: the main camera's background, then every active
// Drawable sorted by (overlay, sorting order, hierarchy order). Drawn on demand, a frame that
// nothing reads is only measured (no pixel written); reading it (a screenshot, a pixel) draws the
// game as it is then, which is the frame that would have been drawn last, with the same pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/Renderer.h"

namespace fp {

class Drawable;

class RenderSystem : public System {
 public:
  enum class Mode { Headless, Window };

  /// A headless frame, or a window; null and a plain *error when the window cannot open.
  static std::unique_ptr<RenderSystem> create(Mode mode, int width, int height, std::string* error = nullptr);

  ~RenderSystem() override;
  void render(Engine& engine) override;
  /// Draws one frame now (what render does when every frame is drawn).
  void drawFrame(Engine& engine);
  /// Writes the last frame as a PNG; false on failure.
  bool saveScreenshot(const std::string& path);

  /// Draw a frame only when it is read (headless runs), or every frame (the default; a window
  /// always draws every frame, since it presents them).
  void setDrawOnDemand(bool onDemand) { onDemand_ = onDemand && !renderer_->isWindowed(); }
  [[nodiscard]] bool drawsOnDemand() const { return onDemand_; }
  /// The backend, with the latest frame drawn in it: what is read from it is current.
  [[nodiscard]] Renderer& renderer();
  /// True for a window; asking draws nothing.
  [[nodiscard]] bool isWindowed() const { return renderer_->isWindowed(); }
  [[nodiscard]] int drawnLastFrame() const { return drawn_; }      ///< Drawables drawn in the last frame.
  [[nodiscard]] long framesDrawn() const { return framesDrawn_; }  ///< Frames actually drawn so far.
  /// The raster cache's counters as they are; asking draws nothing.
  [[nodiscard]] const TextureCacheStats& cacheStats() const { return renderer_->cacheStats(); }

 private:
  struct Entry;
  explicit RenderSystem(std::unique_ptr<Renderer> r);
  /// Draws the frame left undrawn, if any.
  void catchUp();
  /// Every drawable of the scene, in order, through the renderer.
  void drawList(Engine& engine);
  [[nodiscard]] static Color background();

  std::unique_ptr<Renderer> renderer_;
  std::vector<Entry> list_;  // this frame's drawables, kept so a frame allocates nothing
  // The enabled drawables of active objects in hierarchy order, as found at tree epoch
  // foundAt_ in foundIn_'s scenes: found again only when the tree changed.
  std::vector<Drawable*> found_;
  uint64_t foundAt_ = 0;
  const Engine* foundIn_ = nullptr;
  int drawn_ = 0;
  long framesDrawn_ = 0;
  bool onDemand_ = false;
  Engine* undrawn_ = nullptr;  // the engine whose last frame is still to be drawn
};

/// Registers Camera, SpriteRenderer and LineRenderer with the component registry.
void registerRenderComponents();

}  // namespace fp
