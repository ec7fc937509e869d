#include "platform/render/SvgLibrary.h"

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include <dlfcn.h>

#include "platform/core/Log.h"

namespace fp {
namespace {

struct Loaded {
  std::unique_ptr<SvgLibrary> library;  // null when the files could not serve
  std::string failure;
  bool reported = false;  // the failure is in the log already
};

// Never destroyed: a raster may still be made while the process's statics go.
struct State {
  std::mutex mutex;
  SvgLibraryFiles files;
  std::map<std::string, Loaded> loaded;  // by the files' names; never unloaded (glib's types cannot be)
  std::mutex preloadMutex;
  std::thread preload;
  bool preloadStarted = false;
};
State& state() {
  static State* s = new State;
  return *s;
}

std::string keyOf(const SvgLibraryFiles& f) {
  std::string key = f.rsvg;
  for (const std::string* part : {&f.cairo, &f.gobject, &f.glib}) {
    key += '\n';
    key += *part;
  }
  return key;
}

Loaded load(const SvgLibraryFiles& files) {
  Loaded out;
  // Lazy binding, as when the program linked them: only the functions called get resolved.
  auto open = [&](const std::string& file) -> void* {
    if (!out.failure.empty()) return nullptr;
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      out.failure = "cannot load the SVG library " + file + ": " + (why ? why : "unknown error");
    }
    return handle;
  };
  auto lib = std::make_unique<SvgLibrary>();
  auto find = [&](void* handle, const std::string& file, auto& fn, const char* name) {
    if (!out.failure.empty()) return;
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
    if (!fn) out.failure = "the SVG library " + file + " has no " + name;
  };
  void* rsvg = open(files.rsvg);
  find(rsvg, files.rsvg, lib->handleNewFromData, "rsvg_handle_new_from_data");
  find(rsvg, files.rsvg, lib->handleGetIntrinsicDimensions, "rsvg_handle_get_intrinsic_dimensions");
  find(rsvg, files.rsvg, lib->handleGetIntrinsicSizeInPixels, "rsvg_handle_get_intrinsic_size_in_pixels");
  find(rsvg, files.rsvg, lib->handleRenderDocument, "rsvg_handle_render_document");
  void* cairo = open(files.cairo);
  find(cairo, files.cairo, lib->imageSurfaceCreateForData, "cairo_image_surface_create_for_data");
  find(cairo, files.cairo, lib->create, "cairo_create");
  find(cairo, files.cairo, lib->scale, "cairo_scale");
  find(cairo, files.cairo, lib->surfaceFlush, "cairo_surface_flush");
  find(cairo, files.cairo, lib->destroy, "cairo_destroy");
  find(cairo, files.cairo, lib->surfaceDestroy, "cairo_surface_destroy");
  void* gobject = open(files.gobject);
  find(gobject, files.gobject, lib->objectUnref, "g_object_unref");
  void* glib = open(files.glib);
  find(glib, files.glib, lib->errorFree, "g_error_free");
  // Handles stay open on failure too: closing what failed gains nothing, and the libraries
  // register types that must outlive every pointer handed out.
  if (out.failure.empty()) out.library = std::move(lib);
  return out;
}

// The entry for the current files, loaded now if it is not yet. Caller holds the mutex.
Loaded& current(State& s) {
  const std::string key = keyOf(s.files);
  auto it = s.loaded.find(key);
  if (it == s.loaded.end()) it = s.loaded.emplace(key, load(s.files)).first;
  return it->second;
}

}  // namespace

const SvgLibrary* SvgLibrary::get(std::string& error) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  Loaded& entry = current(s);
  if (!entry.library) {
    error = entry.failure;
    if (!entry.reported) {
      entry.reported = true;
      log::error(entry.failure + "; SVG art is drawn clear");
    }
  }
  return entry.library.get();
}

void SvgLibrary::useLibraryFiles(SvgLibraryFiles files) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.files = std::move(files);
}

void SvgLibrary::preloadInBackground() {
  State& s = state();
  std::lock_guard lock(s.preloadMutex);
  if (s.preloadStarted) return;
  s.preloadStarted = true;
  // The fallback for a run that exits without awaitPreload(): the process never ends with the
  // thread still running. Handlers run last-registered first, so those registered after this one
  // (a library's set-up among them) run before it: the run's owner joins the thread itself.
  std::atexit(awaitPreload);
  s.preload = std::thread([&s] {
    std::lock_guard lock(s.mutex);
    (void)current(s);  // a failure is logged by the first rasterisation, on its own thread
  });
}

void SvgLibrary::awaitPreload() {
  State& s = state();
  std::thread preload;
  {
    std::lock_guard lock(s.preloadMutex);
    preload = std::move(s.preload);
  }
  if (preload.joinable()) preload.join();
}

}  // namespace fp
