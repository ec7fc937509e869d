#pragma once
// Owning pointer to an SDL surface, so CPU-side images free themselves.
#include <memory>

struct SDL_Surface;

namespace fp {

/// Frees an SDL surface.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;  ///< Calls SDL_FreeSurface.
};

/// An SDL surface owned by its holder.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace fp
