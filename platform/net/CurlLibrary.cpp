#include "platform/net/CurlLibrary.h"

#include <memory>

#include "platform/core/LazyLibrary.h"

namespace fp {
namespace {

std::unique_ptr<CurlLibrary> load(const std::string& file, SymbolLoader& from) {
  auto lib = std::make_unique<CurlLibrary>();
  // Lazy binding: resolving every function of the library and its dependencies up front made the
  // load (on the frame of the first request) a quarter slower.
  void* curl = from.open(file);
  from.find(curl, file, lib->easyInit, "curl_easy_init");
  from.find(curl, file, lib->easySetopt, "curl_easy_setopt");
  from.find(curl, file, lib->easyGetinfo, "curl_easy_getinfo");
  from.find(curl, file, lib->easyPerform, "curl_easy_perform");
  from.find(curl, file, lib->easyCleanup, "curl_easy_cleanup");
  from.find(curl, file, lib->easyStrerror, "curl_easy_strerror");
  from.find(curl, file, lib->multiInit, "curl_multi_init");
  from.find(curl, file, lib->multiCleanup, "curl_multi_cleanup");
  from.find(curl, file, lib->multiAddHandle, "curl_multi_add_handle");
  from.find(curl, file, lib->multiRemoveHandle, "curl_multi_remove_handle");
  from.find(curl, file, lib->multiPerform, "curl_multi_perform");
  from.find(curl, file, lib->multiPoll, "curl_multi_poll");
  from.find(curl, file, lib->multiWakeup, "curl_multi_wakeup");
  from.find(curl, file, lib->multiInfoRead, "curl_multi_info_read");
  from.find(curl, file, lib->slistAppend, "curl_slist_append");
  from.find(curl, file, lib->slistFreeAll, "curl_slist_free_all");
  decltype(&curl_global_init) globalInit = nullptr;
  from.find(curl, file, globalInit, "curl_global_init");
  if (from.failed()) return lib;
  // Once per loaded library, under the loader's lock: global set-up is not safe against other threads.
  if (const CURLcode rc = globalInit(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
    from.fail("the web library " + file + " failed to start (" + lib->easyStrerror(rc) + ")");
  return lib;
}

// Never destroyed: a network thread may still use its library while the process's statics go
// (libcurl cannot be unloaded once initialised anyway). The request reports a failure, so the
// loader logs none.
LazyLibrary<CurlLibrary, std::string>& library() {
  static auto* lib = new LazyLibrary<CurlLibrary, std::string>("the web library", "", load, "libcurl.so.4");
  return *lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) { return library().get(error); }
void CurlLibrary::useLibraryFile(std::string file) { library().useFiles(std::move(file)); }
void CurlLibrary::preloadInBackground() { library().preloadInBackground(awaitPreload); }
void CurlLibrary::awaitPreload() { library().awaitPreload(); }

}  // namespace fp
