#include "platform/render/WindowPresenter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderSupport.h"

namespace fp {

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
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
                                 int height)
    : window_(window), renderer_(renderer), frame_(frame), width_(width), height_(height) {}

WindowPresenter::~WindowPresenter() {
  SDL_DestroyTexture(frame_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<WindowPresenter> WindowPresenter::create(const std::string& title, int width, int height,
                                                         std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    setError(error, std::string("no display available: ") + SDL_GetError());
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
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                  : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* frame =
      renderer ? SDL_CreateTexture(renderer, render_detail::kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, height)
               : nullptr;
  if (!frame) {
    setError(error, std::string("cannot open a window: ") + SDL_GetError());
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
  return std::unique_ptr<WindowPresenter>(new WindowPresenter(window, renderer, frame, width, height));
}

WindowPresenter::Viewport WindowPresenter::viewport() const {
  int outW = width_, outH = height_;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const float scale = std::min(static_cast<float>(outW) / width_, static_cast<float>(outH) / height_);
  return {(outW - width_ * scale) * 0.5f, (outH - height_ * scale) * 0.5f, scale};
}

void WindowPresenter::present(SDL_Surface* frame) {
  SDL_UpdateTexture(frame_, nullptr, frame->pixels, frame->pitch);
  const Viewport v = viewport();
  const SDL_FRect dst{std::round(v.x), std::round(v.y), std::round(width_ * v.scale), std::round(height_ * v.scale)};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopyF(renderer_, frame_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

Vec2 WindowPresenter::windowToLogical(Vec2 windowPoint) const {
  int winW = 1, winH = 1, outW = 1, outH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const Viewport v = viewport();
  const float dx = windowPoint.x * outW / winW, dy = windowPoint.y * outH / winH;
  return {(dx - v.x) / v.scale, height_ - (dy - v.y) / v.scale};
}

}  // namespace fp
