#pragma once
// What the network thread hands back through a WebRequest (private to platform/net).
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace fp {

struct WebRequest::Result {
  bool networkError = true;
  long status = 0;
  std::string body;  // text requests only; an image's bytes are dropped once decoded
  std::shared_ptr<Texture> texture;
  std::string error;
};

/// The network thread's side of a request.
struct WebRequestAccess {
  static std::shared_ptr<WebRequest> make(WebRequest::Kind kind, std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(kind, std::move(url)));
  }
  static bool cancelled(const WebRequest& r) { return r.cancelled_.load(std::memory_order_acquire); }
  /// Publishes the result; the request reads as done from then on.
  static void finish(WebRequest& r, std::unique_ptr<WebRequest::Result> result) {
    if (r.isDone()) return;
    r.result_ = std::move(result);
    r.done_.store(true, std::memory_order_release);
  }
};

}  // namespace fp
