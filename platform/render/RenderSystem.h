#pragma once
// Owns the renderer and draws the frame: the main camera's background, then every active
// Drawable sorted by (overlay, sorting order, hierarchy order).
#include <cstddef>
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
  /// Draws one frame now (what render does).
  void drawFrame(Engine& engine);
  /// Writes the last frame as a PNG; false on failure.
  bool saveScreenshot(const std::string& path);

  [[nodiscard]] Renderer& renderer() { return *renderer_; }  ///< The backend.
  [[nodiscard]] int drawnLastFrame() const { return drawn_; }  ///< Drawables drawn in the last frame.

 private:
  struct Entry;
  explicit RenderSystem(std::unique_ptr<Renderer> r);
  std::unique_ptr<Renderer> renderer_;
  std::vector<Entry> list_;  // this frame's drawables, kept so a frame allocates nothing
  int drawn_ = 0;
};

/// Registers Camera, SpriteRenderer and LineRenderer with the component registry.
void registerRenderComponents();

}  // namespace fp
