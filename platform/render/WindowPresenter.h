#pragma once
// Shows finished frames in a desktop window, letterboxed. The frame is drawn at the window's own
// pixel size: when the window opens, the device scale is the fit of the logical frame into its
// drawable (pixels, so HiDPI aware), at most 1, and the renderer draws round(scale * logical)
// pixels that are copied 1:1. After a resize the frame is stretched into the new letterbox
// (linear filter) until the size has held for kSettleFrames frames; then the scale is chosen
// again for the new size and the renderer draws at it (every raster made again once, which a
// window being dragged bigger would otherwise do every frame). FP_WINDOW_SCALE=logical
// draws the whole logical frame and stretches it, for comparisons. The frame is drawn on the CPU
// either way; it reaches the screen through an accelerated renderer when the machine has a GPU,
// else straight through the window's own surface, which starts no GL stack.
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct SDL_Point;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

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
  /// The device scale for a drawable of outputW x outputH pixels showing a width x height frame:
  /// the fit, at most 1; 1 with a FP_WINDOW_SCALE setting of "logical".
  [[nodiscard]] static float chooseScale(const char* setting, int outputW, int outputH, int width, int height);

  /// Starts connecting to the display on a worker thread, so that the connection (tens of ms under
  /// X11) overlaps the caller's own start-up; create() takes it over. Returns once that thread runs.
  /// Call it before the process starts other threads: it sets XCOMPOSEFILE (an empty compose
  /// table, see docs/render.md) unless the player's environment has it, and getenv is unguarded.
  /// @warning Until awaitConnection() returns, no other thread may call SDL's video, event or
  /// init functions (SDL_WasInit included); pixel and surface functions are safe meanwhile.
  static void connectEarly();
  /// Waits for a connection begun by connectEarly (at once if none is under way).
  static void awaitConnection();
  /// True from connectEarly until awaitConnection returns: the time in which SDL must not be called.
  [[nodiscard]] static bool connectionPending();
  /// Opens a portrait window for a width x height logical frame, fitted to the usable desktop, and
  /// chooses the device scale from its drawable size; null and *error if no display.
  static std::unique_ptr<WindowPresenter> create(const std::string& title, int width, int height, std::string* error);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  /// Frames a new window size must hold before the scale is chosen again for it (0.2 s at 60 Hz).
  static constexpr int kSettleFrames = 12;
  /// Frame pixels per logical pixel: frames given to present are round(scale * width) x
  /// round(scale * height), or any size, which is then stretched.
  [[nodiscard]] float deviceScale() const { return scale_; }
  /// Called once per frame: the device scale to draw this frame at. It changes only once a new
  /// window size has held for kSettleFrames calls.
  float settledScale();
  /// Shows the frame letterboxed when it changed, or when the window needs its contents again
  /// (first shown, exposed, resized); an unchanged frame is not sent again. True if it presented.
  bool present(SDL_Surface* frame, bool changed = true);
  [[nodiscard]] long framesPresented() const { return presented_; }  ///< Frames sent to the screen so far.
  /// True when a present waits for the display's vertical blank (the accelerated path with vsync).
  [[nodiscard]] bool presentWaitsForDisplay() const { return vsync_; }
  /// The display's refresh rate in frames per second, or 0 when the display does not say.
  [[nodiscard]] int refreshRate() const;
  /// Window coordinates (SDL points, y down) to logical pixels (y up); outside the frame maps outside 0..size.
  [[nodiscard]] Vec2 windowToLogical(Vec2 windowPoint) const;
  [[nodiscard]] SDL_Window* window() const { return window_; }  ///< The SDL window, for input and titles.
  [[nodiscard]] Path path() const { return renderer_ ? Path::Accelerated : Path::WindowSurface; }  ///< The path in use.

 private:
  struct Viewport {
    float x, y, scale;  // frame placement in drawable pixels
  };
  WindowPresenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* frame, int width, int height, float scale);
  [[nodiscard]] Viewport viewport() const;
  [[nodiscard]] SDL_Point outputSize() const;
  void presentToSurface(SDL_Surface* frame);
  /// The frame in the window surface's format: the frame's own pixels when only the alpha differs.
  [[nodiscard]] SDL_Surface* inScreenFormat(SDL_Surface* frame, const SDL_Surface* screen);
  static int watchWindow(void* self, SDL_Event* event);  // marks the window stale when it needs redrawing

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* frame_;
  SDL_Surface* converted_ = nullptr;  // the frame in the window surface's format (surface path)
  int width_, height_;            // logical
  float scale_;                   // device scale
  long presented_ = 0;
  bool vsync_ = false;
  bool stale_ = true;  // the window shows nothing or lost its contents: present even an unchanged frame
  int settling_ = -1;  // frames since the window's size last changed; -1 when it is settled
};

}  // namespace fp
