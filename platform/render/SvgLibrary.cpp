/*
 * Binds the librsvg, cairo, gobject and glib functions at run time and hands them out as one table
 * of pointers. The static methods go through a single LazyLibrary, which is given load() to fill
 * the table, so get(), the choice of files and the preload act on the same state.
 */
#include "platform/render/SvgLibrary.h"

#include <memory>

#include "platform/core/LazyLibrary.h"

namespace fp {
namespace {

// Each function is looked up in the handle of its own file, with the file's name passed along. No
// result is checked here: failures are left to the SymbolLoader, so a new entry needs only its
// pointer and its find() line.
std::unique_ptr<SvgLibrary> load(const SvgLibraryFiles& files, SymbolLoader& from) {
  auto lib = std::make_unique<SvgLibrary>();
  void* rsvg = from.open(files.rsvg);
  from.find(rsvg, files.rsvg, lib->handleNewFromData, "rsvg_handle_new_from_data");
  from.find(rsvg, files.rsvg, lib->handleGetIntrinsicDimensions, "rsvg_handle_get_intrinsic_dimensions");
  from.find(rsvg, files.rsvg, lib->handleGetIntrinsicSizeInPixels, "rsvg_handle_get_intrinsic_size_in_pixels");
  from.find(rsvg, files.rsvg, lib->handleRenderDocument, "rsvg_handle_render_document");
  void* cairo = from.open(files.cairo);
  from.find(cairo, files.cairo, lib->imageSurfaceCreateForData, "cairo_image_surface_create_for_data");
  from.find(cairo, files.cairo, lib->create, "cairo_create");
  from.find(cairo, files.cairo, lib->scale, "cairo_scale");
  from.find(cairo, files.cairo, lib->surfaceFlush, "cairo_surface_flush");
  from.find(cairo, files.cairo, lib->destroy, "cairo_destroy");
  from.find(cairo, files.cairo, lib->surfaceDestroy, "cairo_surface_destroy");
  void* gobject = from.open(files.gobject);
  from.find(gobject, files.gobject, lib->objectUnref, "g_object_unref");
  void* glib = from.open(files.glib);
  from.find(glib, files.glib, lib->errorFree, "g_error_free");
  return lib;
}

// Never destroyed: a raster may still be made while the process's statics go.
LazyLibrary<SvgLibrary, SvgLibraryFiles>& library() {
  // The language makes this initialisation run once even when threads race to it, so get() and a
  // preload cannot create two libraries.
  static auto* lib = new LazyLibrary<SvgLibrary, SvgLibraryFiles>("the SVG library", "SVG art is drawn clear", load);
  return *lib;
}

}  // namespace

const SvgLibrary* SvgLibrary::get(std::string& error) { return library().get(error); }
void SvgLibrary::useLibraryFiles(SvgLibraryFiles files) { library().useFiles(std::move(files)); }
void SvgLibrary::preloadInBackground() { library().preloadInBackground(awaitPreload); }
void SvgLibrary::awaitPreload() { library().awaitPreload(); }

}  // namespace fp
