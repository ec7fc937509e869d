/*
 * Creates requests, hands them to WebClient and answers questions about the outcome. The accessors
 * look at result_ just after isDone() says it is there; until then they give neutral values, so
 * polling early is allowed.
 */
#include "platform/net/WebRequest.h"

#include "platform/net/WebClient.h"
#include "platform/net/WebResult.h"
#include "platform/render/Texture.h"

namespace fp {
namespace {
const std::string kEmpty;
}

WebRequest::WebRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

// A dropped request is noticed by the network thread on its next look (at most a poll later).
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::getText(std::string url) {
  std::shared_ptr<WebRequest> r = WebRequestAccess::make(Kind::Text, std::move(url));
  WebClient::submit(r);
  return r;
}

std::shared_ptr<WebRequest> WebRequest::getTexture(std::string url) {
  std::shared_ptr<WebRequest> r = WebRequestAccess::make(Kind::Image, std::move(url));
  WebClient::submit(r);
  return r;
}

void WebRequest::abort() {
  // Aborting a finished request changes nothing. Otherwise the flag is set before the wake, so the
  // network thread finds it on that look.
  if (isDone()) return;
  cancelled_.store(true, std::memory_order_release);
  WebClient::wake();
}

// A request still running also answers true, so check isDone() before taking this as a failure.
bool WebRequest::isNetworkError() const { return !isDone() || result_->networkError; }
long WebRequest::responseCode() const { return isDone() ? result_->status : 0; }
const std::string& WebRequest::text() const { return isDone() ? result_->body : kEmpty; }
std::shared_ptr<Texture> WebRequest::texture() const { return isDone() ? result_->texture : nullptr; }
const std::string& WebRequest::error() const { return isDone() ? result_->error : kEmpty; }

}  // namespace fp
