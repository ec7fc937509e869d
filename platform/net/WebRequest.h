#pragma once
// Web requests: a GET of a text or of an image, run on the network thread and awaited by a timed
// sequence, so a frame never waits on the network.
//
//   fp::Task Fetch::run() {
//     auto req = fp::WebRequest::getText("https://promo.example/switch.txt");
//     co_await fp::waitFor(req);
//     if (!req->isNetworkError()) use(req->text());      // an error page is an answer too
//   }
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Task.h"
#include "platform/net/WebLimits.h"

namespace fp {

class Texture;

/// One GET. Dropping the last reference to a request still running cancels it. Where the web library
/// (libcurl, loaded with the first request) is missing, a request is done at once, as a network error
/// that says so.
class WebRequest : public AsyncOperation {
 public:
  enum class Kind { Text, Image };

  /// Starts a GET of a text body (capped at WebLimits::maxTextBytes).
  [[nodiscard]] static std::shared_ptr<WebRequest> getText(std::string url);
  /// Starts a GET of a PNG or JPEG image, decoded into a texture off the main thread.
  [[nodiscard]] static std::shared_ptr<WebRequest> getTexture(std::string url);

  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  [[nodiscard]] bool isDone() const override { return done_.load(std::memory_order_acquire); }  ///< Finished.
  /// True when no answer came: no connection, a timeout, too many redirects, a scheme other than http or
  /// https, a body over its cap, or an image that does not decode or is too large. An answer with any
  /// status code (an error page) is not a network error.
  [[nodiscard]] bool isNetworkError() const;
  [[nodiscard]] long responseCode() const;                       ///< HTTP status of the answer, 0 without one.
  [[nodiscard]] const std::string& text() const;                 ///< The body of a text request ("" until done).
  [[nodiscard]] std::shared_ptr<Texture> texture() const;        ///< The picture of an image request, or null.
  [[nodiscard]] const std::string& error() const;                ///< Why it is a network error ("" otherwise).
  [[nodiscard]] const std::string& url() const { return url_; }  ///< The address asked for.
  [[nodiscard]] Kind kind() const { return kind_; }              ///< Text or image.
  /// Cancels a request still running; it ends as a network error. Safe to call at any time.
  void abort();

  struct Result;  // filled in by the network thread

 private:
  friend struct WebRequestAccess;
  WebRequest(Kind kind, std::string url);

  Kind kind_;
  std::string url_;
  std::unique_ptr<Result> result_;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace fp
