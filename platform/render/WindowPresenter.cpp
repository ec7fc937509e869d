#include "platform/render/WindowPresenter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/ProcessEnvironment.h"
#include "platform/render/RenderSupport.h"

namespace fp {

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// A display connection begun by connectEarly: its thread, then its outcome (SDL's error text is
// per thread, so it is kept here), until create() takes it over.
struct EarlyConnection {
  std::thread thread;
  std::atomic<bool> running{false};  // the thread has begun (connectEarly returns only then)
  bool pending = false;  // begun and not yet taken over by create()
  std::atomic<bool> awaited{true};  // no connection under way, or awaitConnection has joined it
  bool ok = false;
  std::string error;
  ~EarlyConnection() {
    if (thread.joinable()) thread.join();
  }
};

EarlyConnection& earlyConnection() {
  static EarlyConnection connection;
  return connection;
}

// Connects to the display now, or takes over the connection connectEarly began.
bool initVideo(std::string* why) {
  EarlyConnection& early = earlyConnection();
  if (early.pending) {
    WindowPresenter::awaitConnection();
    early.pending = false;
    *why = early.error;
    return early.ok;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  *why = SDL_GetError();
  return false;
}

// Largest size with the frame's aspect that fits in 90 % of the usable desktop, never above 1:1.
SDL_Point fittedWindowSize(int width, int height) {
  SDL_Rect usable{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const float scale = std::min({1.0f, 0.9f * usable.w / width, 0.9f * usable.h / height});
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* frame, int width,
                                 int height, float scale)
    : window_(window),
      renderer_(renderer),
      frame_(frame),
      width_(width),
      height_(height),
      scale_(scale) {
  SDL_RendererInfo info{};
  vsync_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  SDL_AddEventWatch(&WindowPresenter::watchWindow, this);
}

int WindowPresenter::watchWindow(void* self, SDL_Event* event) {
  auto* presenter = static_cast<WindowPresenter*>(self);
  if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(presenter->window_)) return 1;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      presenter->stale_ = true;
      presenter->settling_ = 0;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: presenter->stale_ = true; break;
    default: break;
  }
  return 1;
}

int WindowPresenter::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

WindowPresenter::Path WindowPresenter::choosePath(const char* setting, bool hasGpu) {
  if (setting && std::strcmp(setting, "gpu") == 0) return Path::Accelerated;
  if (setting && std::strcmp(setting, "surface") == 0) return Path::WindowSurface;
  // Without a GPU the accelerated renderer is a software GL stack: slower to start, heavier in
  // memory, and no faster than scaling the frame into the window surface.
  return hasGpu ? Path::Accelerated : Path::WindowSurface;
}

float WindowPresenter::chooseScale(const char* setting, int outputW, int outputH, int width, int height) {
  if (setting && std::strcmp(setting, "logical") == 0) return 1;
  if (outputW <= 0 || outputH <= 0 || width <= 0 || height <= 0) return 1;
  // Never below 1/64: a window shrunk to a few pixels still gets a frame the renderer can draw.
  return std::clamp(std::min(static_cast<float>(outputW) / width, static_cast<float>(outputH) / height), 1.0f / 64,
                    1.0f);
}

float WindowPresenter::settledScale() {
  if (settling_ < 0 || ++settling_ < kSettleFrames) return scale_;
  settling_ = -1;
  const SDL_Point out = outputSize();
  scale_ = chooseScale(std::getenv("FP_WINDOW_SCALE"), out.x, out.y, width_, height_);
  return scale_;
}

bool WindowPresenter::hasGpuDevice() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

WindowPresenter::~WindowPresenter() {
  SDL_DelEventWatch(&WindowPresenter::watchWindow, this);
  if (converted_) SDL_FreeSurface(converted_);
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowPresenter::connectEarly() {
  EarlyConnection& early = earlyConnection();
  if (early.pending) return;
  // The game takes no typed text, yet X11's input method reads the locale's whole compose table
  // as SDL opens it, a character at a time through a stream that locks once threads exist: 15 ms
  // of a 40 ms start. An empty table skips that; a table the player chose still wins.
  ProcessEnvironment::setForOwnLibraries("XCOMPOSEFILE", "/dev/null");
  early.pending = true;
  early.awaited = false;
  early.running = false;
  early.thread = std::thread([&early] {
    early.running = true;
    early.running.notify_one();
    early.ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!early.ok) early.error = SDL_GetError();
  });
  // Under load a new thread may wait for a core; what the caller starts next must not overtake it.
  early.running.wait(false);
}

void WindowPresenter::awaitConnection() {
  EarlyConnection& early = earlyConnection();
  if (early.thread.joinable()) early.thread.join();
  early.awaited = true;
}

bool WindowPresenter::connectionPending() { return !earlyConnection().awaited; }

std::unique_ptr<WindowPresenter> WindowPresenter::create(const std::string& title, int width, int height,
                                                         std::string* error) {
  if (std::string why; !initVideo(&why)) {
    setError(error, why.insert(0, "no display available: "));  // not literal + string: g++ 12 -O3 warns falsely
    return nullptr;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setError(error, "no display available: the video driver reports no screens");
    return nullptr;
  }
  const SDL_Point size = fittedWindowSize(width, height);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (window && choosePath(std::getenv("FP_PRESENT"), hasGpuDevice()) == Path::WindowSurface) {
    // Unless told otherwise SDL backs a window surface with an accelerated renderer (on X11), which
    // without a GPU is the very software GL stack this path avoids (some 90 MB resident).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window)) {
      SDL_Point out{width, height};
      SDL_GetWindowSizeInPixels(window, &out.x, &out.y);
      const float scale = chooseScale(std::getenv("FP_WINDOW_SCALE"), out.x, out.y, width, height);
      return std::unique_ptr<WindowPresenter>(new WindowPresenter(window, nullptr, nullptr, width, height, scale));
    }
    SDL_ClearError();  // no surface for this window: the renderer path below still may work
  }
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                  : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Point out{width, height};
  if (renderer) SDL_GetRendererOutputSize(renderer, &out.x, &out.y);
  const float scale = chooseScale(std::getenv("FP_WINDOW_SCALE"), out.x, out.y, width, height);
  const int frameW = scale == 1 ? width : std::max(1, static_cast<int>(std::lround(width * scale)));
  const int frameH = scale == 1 ? height : std::max(1, static_cast<int>(std::lround(height * scale)));
  SDL_Texture* frame =
      renderer ? SDL_CreateTexture(renderer, render_detail::kPixelFormat, SDL_TEXTUREACCESS_STREAMING, frameW, frameH)
               : nullptr;
  if (!frame) {
    setError(error, std::string("cannot open a window: ") + SDL_GetError());
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
  return std::unique_ptr<WindowPresenter>(new WindowPresenter(window, renderer, frame, width, height, scale));
}

SDL_Point WindowPresenter::outputSize() const {
  SDL_Point out{width_, height_};
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &out.x, &out.y);
  else SDL_GetWindowSizeInPixels(window_, &out.x, &out.y);
  return out;
}

WindowPresenter::Viewport WindowPresenter::viewport() const {
  const SDL_Point out = outputSize();
  const int outW = out.x, outH = out.y;
  const float scale = std::min(static_cast<float>(outW) / width_, static_cast<float>(outH) / height_);
  return {(outW - width_ * scale) * 0.5f, (outH - height_ * scale) * 0.5f, scale};
}

SDL_Surface* WindowPresenter::inScreenFormat(SDL_Surface* frame, const SDL_Surface* screen) {
  const SDL_PixelFormat& in = *frame->format;
  const SDL_PixelFormat& out = *screen->format;
  // A screen without alpha but with the frame's colour channels (XRGB against ARGB) reads the
  // frame's pixels as they are: a second frame-sized copy would only drop the opaque alpha.
  const bool sameColours = out.BytesPerPixel == 4 && out.Rmask == in.Rmask && out.Gmask == in.Gmask &&
                           out.Bmask == in.Bmask && (out.Amask == 0 || out.Amask == in.Amask);
  const bool stale = converted_ && (converted_->format->format != out.format || converted_->w != frame->w ||
                                    converted_->h != frame->h ||
                                    (sameColours && converted_->pixels != frame->pixels));
  if (stale) {
    SDL_FreeSurface(converted_);
    converted_ = nullptr;
  }
  if (sameColours) {
    if (!converted_)
      converted_ = SDL_CreateRGBSurfaceWithFormatFrom(frame->pixels, frame->w, frame->h, 32, frame->pitch, out.format);
    return converted_;
  }
  if (!converted_) converted_ = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, out.format);
  if (!converted_) return nullptr;
  // A plain format copy, so the stretch can filter: blending would darken the frame's few
  // translucent pixels against the last frame shown.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(frame, &mode);
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(frame, nullptr, converted_, nullptr);
  SDL_SetSurfaceBlendMode(frame, mode);
  return converted_;
}

void WindowPresenter::presentToSurface(SDL_Surface* frame) {
  SDL_Surface* screen = SDL_GetWindowSurface(window_);  // remade by SDL after a resize
  if (!screen) return;
  SDL_Surface* source = inScreenFormat(frame, screen);
  if (!source) return;
  const Viewport v = viewport();
  SDL_Rect dst{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
               static_cast<int>(std::lround(width_ * v.scale)), static_cast<int>(std::lround(height_ * v.scale))};
  // Only the letterbox bars are cleared: the frame covers the rest.
  const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
  const SDL_Rect bars[] = {{0, 0, screen->w, dst.y},
                           {0, dst.y + dst.h, screen->w, screen->h - dst.y - dst.h},
                           {0, dst.y, dst.x, dst.h},
                           {dst.x + dst.w, dst.y, screen->w - dst.x - dst.w, dst.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(screen, &bar, black);
  if (dst.w == frame->w && dst.h == frame->h) SDL_BlitSurface(source, nullptr, screen, &dst);
  else if (SDL_SoftStretchLinear(source, nullptr, screen, &dst) != 0) SDL_BlitScaled(source, nullptr, screen, &dst);
  SDL_UpdateWindowSurface(window_);
}

bool WindowPresenter::present(SDL_Surface* frame, bool changed) {
  if (!changed && !stale_) return false;  // the screen already shows this frame
  stale_ = false;
  ++presented_;
  if (!renderer_) {
    presentToSurface(frame);
    return true;
  }
  int textureW = 0, textureH = 0;
  SDL_QueryTexture(frame_, nullptr, nullptr, &textureW, &textureH);
  if (textureW != frame->w || textureH != frame->h) {  // the scale was chosen again
    SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, render_detail::kPixelFormat, SDL_TEXTUREACCESS_STREAMING, frame->w, frame->h);
    if (!frame_) return false;
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(frame_, nullptr, frame->pixels, frame->pitch);
  const Viewport v = viewport();
  const SDL_FRect dst{std::round(v.x), std::round(v.y), std::round(width_ * v.scale), std::round(height_ * v.scale)};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopyF(renderer_, frame_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  return true;
}

Vec2 WindowPresenter::windowToLogical(Vec2 windowPoint) const {
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  const SDL_Point out = outputSize();
  const int outW = out.x, outH = out.y;
  const Viewport v = viewport();
  const float dx = windowPoint.x * outW / winW, dy = windowPoint.y * outH / winH;
  return {(dx - v.x) / v.scale, height_ - (dy - v.y) / v.scale};
}

}  // namespace fp
