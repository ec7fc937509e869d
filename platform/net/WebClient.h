#pragma once
// The network thread behind every WebRequest: one thread drives all transfers, decodes pictures and
// hands finished results back through the request. Process-wide, safe from any thread.
//
//   fp::WebClient::setLimits({.totalTimeoutMs = 8000});
//   fp::WebClient::shutdown();   // at quit: cancels what still runs, returns at once
#include <memory>

#include "platform/net/WebLimits.h"

namespace fp {

class WebRequest;

class WebClient {
 public:
  /// Replaces the limits; requests started afterwards use them.
  static void setLimits(const WebLimits& limits);
  [[nodiscard]] static WebLimits limits();  ///< The limits now in force.
  /// Starts loading the web library on a thread of its own, so that the first request does not load
  /// it on the caller's thread (about 8 ms with its TLS stack). A later call does nothing.
  /// @warning Call shutdown() before the process exits: the library's start-up must not overlap the
  /// exit (its clean-up at exit would pull the ground from under it). A process that never shuts down
  /// waits for the load only as its statics go, later than that clean-up may run.
  static void prepareInBackground();
  /// Cancels every request (each ends as a network error) and stops the thread without waiting on any
  /// server; the next request starts a new thread. Waits for a load begun by prepareInBackground().
  static void shutdown();
  /// Requests started and not yet finished, queued ones included.
  [[nodiscard]] static int inFlight();

 private:
  friend class WebRequest;
  static void submit(const std::shared_ptr<WebRequest>& request);
  static void wake();  // a request was dropped or aborted: look again now
};

}  // namespace fp
