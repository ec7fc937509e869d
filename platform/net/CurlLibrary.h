#pragma once
// libcurl, loaded on the first web request instead of with the program: a run that fetches nothing
// never maps it, nor the TLS, Kerberos, LDAP and SSH libraries it brings along.
//
//   std::string why;
//   if (const fp::CurlLibrary* curl = fp::CurlLibrary::get(why)) curl->easyInit(); else report(why);
#include <string>

#include <curl/curl.h>

namespace fp {

/// The libcurl functions the engine calls, found in the library loaded at run time.
struct CurlLibrary {
  decltype(&curl_easy_init) easyInit = nullptr;                     ///< curl_easy_init
  decltype(&curl_easy_setopt) easySetopt = nullptr;                 ///< curl_easy_setopt (pass long, not int)
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;               ///< curl_easy_getinfo
  decltype(&curl_easy_perform) easyPerform = nullptr;               ///< curl_easy_perform
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;               ///< curl_easy_cleanup
  decltype(&curl_easy_strerror) easyStrerror = nullptr;             ///< curl_easy_strerror
  decltype(&curl_multi_init) multiInit = nullptr;                   ///< curl_multi_init
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;             ///< curl_multi_cleanup
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;        ///< curl_multi_add_handle
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;  ///< curl_multi_remove_handle
  decltype(&curl_multi_perform) multiPerform = nullptr;             ///< curl_multi_perform
  decltype(&curl_multi_poll) multiPoll = nullptr;                   ///< curl_multi_poll
  decltype(&curl_multi_wakeup) multiWakeup = nullptr;               ///< curl_multi_wakeup
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;          ///< curl_multi_info_read
  decltype(&curl_slist_append) slistAppend = nullptr;               ///< curl_slist_append
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;            ///< curl_slist_free_all

  /// The library, loaded and globally initialised on the first call (from any thread). Null when it
  /// cannot be loaded or lacks a function; `error` then says which and why, for the request to report.
  [[nodiscard]] static const CurlLibrary* get(std::string& error);
  /// Which library file get() loads from now on (empty: the system's libcurl). A library already
  /// loaded stays loaded for the process, so pointers handed out earlier stay valid.
  /// @warning Only while no request runs (before the first, or after WebClient::shutdown()).
  static void useLibraryFile(std::string file);
  /// Starts get() on a thread of its own, once per process, for a run that will make a request
  /// soon. The owner joins it with awaitPreload() before the process exits: the library's
  /// clean-up at exit must not run under its own set-up (an exit handler joins it otherwise).
  static void preloadInBackground();
  /// Waits for a load begun by preloadInBackground(); returns at once when there is none.
  static void awaitPreload();
};

}  // namespace fp
