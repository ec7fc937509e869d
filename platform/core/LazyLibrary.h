#pragma once
// Shared libraries opened on first use instead of with the program, so that a run which never
// needs one never maps it, nor what it brings along. One LazyLibrary per library:
//
//   std::unique_ptr<Svg> loadSvg(const SvgFiles& files, SymbolLoader& from) {
//     auto lib = std::make_unique<Svg>();
//     void* rsvg = from.open(files.rsvg);
//     from.find(rsvg, files.rsvg, lib->render, "rsvg_handle_render_document");
//     return lib;  // thrown away when `from` has failed
//   }
//   LazyLibrary<Svg, SvgFiles> svg("the SVG library", "SVG art is drawn clear", loadSvg);
//   std::string why;
//   if (const Svg* s = svg.get(why)) s->render(...);  // else: logged once, `why` says it again
//
// Libraries are never closed: pointers handed out stay valid for the process, and some libraries
// (glib's types, a font closed by a static's destructor) cannot be unloaded safely anyway.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace fp {

/// Opens a library's files and finds its functions, keeping the first failure: after one, the
/// calls that follow do nothing, so a loader reads straight through.
class SymbolLoader {
 public:
  /// what names the library in failures ("the SVG library").
  explicit SymbolLoader(std::string what) : what_(std::move(what)) {}

  /// Opens file with lazy binding, as when the program linked it (only the functions called get
  /// resolved); null after a failure, now or earlier.
  void* open(const std::string& file);
  /// Finds name in handle (opened from file) as fn's type; leaves fn null after a failure.
  template <class Fn>
  void find(void* handle, const std::string& file, Fn& fn, const char* name) {
    if (failed()) return;
    fn = reinterpret_cast<Fn>(symbol(handle, name));
    if (!fn) fail(what_ + " " + file + " has no " + name);
  }
  /// Records why the library cannot serve, unless a failure is recorded already.
  void fail(std::string why) {
    if (!failed()) failure_ = std::move(why);
  }
  [[nodiscard]] bool failed() const { return !failure_.empty(); }
  [[nodiscard]] const std::string& failure() const { return failure_; }
  [[nodiscard]] const std::string& what() const { return what_; }

 private:
  static void* symbol(void* handle, const char* name);

  std::string what_;
  std::string failure_;
};

/// A library loaded on the first get(), from any thread (later calls wait for that load), once per
/// set of files. Files is a value type with ==: a file name, or a struct of them.
template <class Library, class Files>
class LazyLibrary {
 public:
  /// Fills a Library from files through `from`; what it returns counts only if `from` has not failed.
  using Load = std::unique_ptr<Library> (*)(const Files& files, SymbolLoader& from);

  /// what names the library in failures; consequence is logged after a failure ("text is drawn
  /// clear"), or nothing is logged when it is empty (the caller reports it).
  LazyLibrary(std::string what, std::string consequence, Load load, Files files = {})
      : what_(std::move(what)), consequence_(std::move(consequence)), load_(load), defaults_(files),
        files_(std::move(files)) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;
  ~LazyLibrary() { awaitPreload(); }

  /// The library, loaded now if it is not yet; null when it cannot serve, with `error` naming the
  /// file and saying why. The failure is logged once per set of files, by the first caller told.
  [[nodiscard]] const Library* get(std::string& error) {
    std::lock_guard lock(mutex_);
    Loaded& entry = current();
    if (!entry.library) {
      error = entry.failure;
      if (!entry.reported && !consequence_.empty()) log::error(entry.failure + "; " + consequence_);
      entry.reported = true;
    }
    return entry.library.get();
  }
  /// Which files get() loads from now on; the default-constructed Files stand for the ones given
  /// at construction. Libraries loaded already stay loaded. For tests.
  void useFiles(Files files) {
    std::lock_guard lock(mutex_);
    files_ = files == Files{} ? defaults_ : std::move(files);
  }
  /// Starts the load on a thread of its own, once per process, for a run that will need the
  /// library soon. The run's owner joins it with awaitPreload() before it quits. atExit (a
  /// function that calls awaitPreload) is registered as the fallback for a run that exits without
  /// that; it runs after the handlers registered later, the library's own set-up among them.
  void preloadInBackground(void (*atExit)()) {
    std::lock_guard lock(preloadMutex_);
    if (preloadStarted_) return;
    preloadStarted_ = true;
    std::atexit(atExit);
    preload_ = std::thread([this] {
      std::lock_guard lock(mutex_);
      (void)current();  // a failure is logged by the first get(), on the thread that needs it
    });
  }
  /// Waits for a load begun by preloadInBackground(); returns at once when there is none.
  void awaitPreload() {
    std::thread preload;
    {
      std::lock_guard lock(preloadMutex_);
      preload = std::move(preload_);
    }
    if (preload.joinable()) preload.join();
  }

 private:
  struct Loaded {
    Files files;
    std::unique_ptr<Library> library;  // null when the files could not serve
    std::string failure;
    bool reported = false;  // a caller has been told (and the log too)
  };

  // The entry for the current files, loaded now if it is not yet. Caller holds mutex_.
  Loaded& current() {
    for (Loaded& entry : loaded_)
      if (entry.files == files_) return entry;
    SymbolLoader from(what_);
    std::unique_ptr<Library> library = load_(files_, from);
    if (from.failed()) library.reset();
    return loaded_.emplace_back(Loaded{files_, std::move(library), from.failure()});
  }

  const std::string what_;
  const std::string consequence_;
  const Load load_;
  const Files defaults_;
  std::mutex mutex_;
  Files files_;
  std::vector<Loaded> loaded_;  // never shrinks: libraries are never unloaded
  std::mutex preloadMutex_;
  std::thread preload_;
  bool preloadStarted_ = false;
};

}  // namespace fp
