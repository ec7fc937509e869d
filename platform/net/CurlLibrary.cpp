#include "platform/net/CurlLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include <dlfcn.h>

namespace fp {
namespace {

constexpr const char* kSystemLibrary = "libcurl.so.4";

struct Loaded {
  std::unique_ptr<CurlLibrary> library;  // null when the file could not serve
  std::string failure;
};

// Never destroyed: a network thread may still use its library while the process's statics go.
struct State {
  std::mutex mutex;
  std::string file = kSystemLibrary;
  std::map<std::string, Loaded> loaded;  // by file name; never unloaded (libcurl cannot be, once initialised)
};
State& state() {
  static State* s = new State;
  return *s;
}

Loaded load(const std::string& file) {
  Loaded out;
  // Lazy binding, as when the program linked it: resolving every function of the library and its
  // dependencies up front made the load (on the frame of the first request) a quarter slower.
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    out.failure = "cannot load the web library " + file + ": " + (why ? why : "unknown error");
    return out;
  }
  auto lib = std::make_unique<CurlLibrary>();
  auto find = [&](auto& fn, const char* name) {
    if (!out.failure.empty()) return;
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
    if (!fn) out.failure = "the web library " + file + " has no " + name;
  };
  find(lib->easyInit, "curl_easy_init");
  find(lib->easySetopt, "curl_easy_setopt");
  find(lib->easyGetinfo, "curl_easy_getinfo");
  find(lib->easyPerform, "curl_easy_perform");
  find(lib->easyCleanup, "curl_easy_cleanup");
  find(lib->easyStrerror, "curl_easy_strerror");
  find(lib->multiInit, "curl_multi_init");
  find(lib->multiCleanup, "curl_multi_cleanup");
  find(lib->multiAddHandle, "curl_multi_add_handle");
  find(lib->multiRemoveHandle, "curl_multi_remove_handle");
  find(lib->multiPerform, "curl_multi_perform");
  find(lib->multiPoll, "curl_multi_poll");
  find(lib->multiWakeup, "curl_multi_wakeup");
  find(lib->multiInfoRead, "curl_multi_info_read");
  find(lib->slistAppend, "curl_slist_append");
  find(lib->slistFreeAll, "curl_slist_free_all");
  decltype(&curl_global_init) globalInit = nullptr;
  find(globalInit, "curl_global_init");
  if (!out.failure.empty()) return out;  // the handle stays open: closing what failed gains nothing
  // Once per loaded library, under the lock: global set-up is not safe against other threads.
  if (const CURLcode rc = globalInit(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    out.failure = "the web library " + file + " failed to start (" + lib->easyStrerror(rc) + ")";
    return out;
  }
  out.library = std::move(lib);
  return out;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.loaded.find(s.file);
  if (it == s.loaded.end()) it = s.loaded.emplace(s.file, load(s.file)).first;
  if (!it->second.library) error = it->second.failure;
  return it->second.library.get();
}

void CurlLibrary::useLibraryFile(std::string file) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.file = file.empty() ? kSystemLibrary : std::move(file);
}

}  // namespace fp
