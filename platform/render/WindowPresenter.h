#pragma once
// Shows finished logical frames in a desktop window: scaled to the drawable size (HiDPI aware)
// and letterboxed, so the frame itself is the same pixels as a headless run. The frame is drawn
// on the CPU either way; it reaches the screen through an accelerated renderer when the machine
// has a GPU, else straight through the window's own surface, which starts no GL stack.
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct SDL_Point;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace fp {

/// The window half of a windowed Renderer.
class WindowPresenter {
 public:
  /// How finished frames reach the screen.
  enum class Path {
    Accelerated,    ///< uploaded to an SDL renderer's texture and scaled there
    WindowSurface,  ///< scaled on the CPU into the window's surface
  };
  /// The path for a FP_PRESENT setting ("gpu", "surface", or empty/anything else: decide) on a
  /// machine with or without a GPU device node.
  [[nodiscard]] static Path choosePath(const char* setting, bool hasGpu);
  /// True when the machine has a GPU render node (/dev/dri/renderD*).
  [[nodiscard]] static bool hasGpuDevice();

  /// Opens a portrait window for a width x height frame, fitted to the usable desktop; null and *error if no display.
  static std::unique_ptr<WindowPresenter> create(const std::string& title, int width, int height, std::string* error);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  void present(SDL_Surface* frame);  ///< Uploads the frame and shows it letterboxed.
  /// Window coordinates (SDL points, y down) to logical pixels (y up); outside the frame maps outside 0..size.
  [[nodiscard]] Vec2 windowToLogical(Vec2 windowPoint) const;
  [[nodiscard]] SDL_Window* window() const { return window_; }  ///< The SDL window, for input and titles.
  [[nodiscard]] Path path() const { return renderer_ ? Path::Accelerated : Path::WindowSurface; }  ///< The path in use.

 private:
  struct Viewport {
    float x, y, scale;  // frame placement in drawable pixels
  };
  WindowPresenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* frame, int width, int height);
  [[nodiscard]] Viewport viewport() const;
  [[nodiscard]] SDL_Point outputSize() const;
  void presentToSurface(SDL_Surface* frame);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* frame_;
  SDL_Surface* converted_ = nullptr;  // the frame in the window surface's format (surface path)
  int width_, height_;
};

}  // namespace fp
