/*
 * Runs web requests on one network thread. The first submit() makes the Worker; its loop turns
 * queued requests into Transfers, lets curl fill them, and hands a Result to the request when its
 * transfer finishes, fails or is abandoned. g_mutex guards the limits and the Worker pointer,
 * while the Worker's mutex_ guards its queue. Code holding g_mutex may take mutex_ but not the
 * reverse, and g_mutex must be free while the network thread is joined, since that thread reads
 * the limits.
 */
#include "platform/net/WebClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/CurlLibrary.h"
#include "platform/net/ImageHeader.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebResult.h"
#include "platform/render/Texture.h"

namespace fp {
namespace {

constexpr int kPollMs = 100;  // how often abandoned requests are looked for when nothing wakes the thread

// One running download. The owner is weak so that a transfer does not keep a dropped request
// alive. Curl holds raw pointers to this object and its error buffer, so it must stay at one
// address until its easy handle is cleaned up.
struct Transfer {
  std::weak_ptr<WebRequest> owner;
  WebRequest::Kind kind = WebRequest::Kind::Text;
  std::string url;
  CURL* easy = nullptr;
  std::string body;
  std::size_t cap = 0;
  bool overCap = false;
  char curlError[CURL_ERROR_SIZE] = {};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before the copy, so the body never passes the cap: with a cap of 65536 and 60000 bytes
  // held, a chunk of 6000 is refused whole.
  if (t->body.size() + n > t->cap) {
    t->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  // Grow by doubling but never past the cap, so a body near the cap holds at most the cap.
  if (t->body.capacity() < t->body.size() + n)
    t->body.reserve(std::min(t->cap, std::max(t->body.size() + n, t->body.capacity() * 2)));
  t->body.append(data, n);
  return n;
}

std::unique_ptr<WebRequest::Result> failure(std::string why) {
  auto r = std::make_unique<WebRequest::Result>();
  r->error = std::move(why);
  return r;
}

std::unique_ptr<WebRequest::Result> decodeImage(Transfer& t, long status, const WebLimits& limits) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(t.body.data()), t.body.size());
  const std::optional<ImageSize> size = readImageSize(bytes);
  if (!size || size->width <= 0 || size->height <= 0) return failure("the body is not a PNG or JPEG image");
  // The sides are tested first, so the product is formed just from sides already within
  // maxImageSide.
  if (size->width > limits.maxImageSide || size->height > limits.maxImageSide ||
      size->width * size->height > limits.maxImagePixels)
    return failure("the picture is " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                   ", larger than allowed");
  std::string why;
  std::shared_ptr<Texture> texture = Texture::fromEncoded(bytes, &why);
  if (!texture) return failure(why);
  auto r = std::make_unique<WebRequest::Result>();
  r->networkError = false;
  r->status = status;
  r->texture = std::move(texture);
  return r;
}

class Worker {
 public:
  explicit Worker(const CurlLibrary& curl) : curl_(&curl), multi_(curl.multiInit()) {
    // Started in the body, not the initialiser list: thread_ is declared before stop_, the mutex
    // and the queue, which run() uses at once.
    thread_ = std::thread([this] { run(); });
  }
  ~Worker() {
    // The flag is set before the wake so that the woken loop sees it, and the multi handle goes
    // after the join because the thread uses it until then.
    stop_.store(true);
    wake();
    thread_.join();
    if (multi_) curl_->multiCleanup(multi_);
  }

  void submit(const std::shared_ptr<WebRequest>& r) {
    {
      std::lock_guard lock(mutex_);
      queued_.push_back(r);
    }
    ++inFlight_;
    wake();
  }
  void wake() {
    // curl_multi_wakeup may be called from another thread, and a wake sent just before the poll
    // makes that poll return at once, so it is not lost.
    if (multi_) curl_->multiWakeup(multi_);
  }
  [[nodiscard]] int inFlight() const { return inFlight_.load(); }

 private:
  void run() {
    if (!multi_) return failQueuedUntilStopped("the web library cannot start a transfer");
    while (!stop_.load()) {
      startQueued();
      int running = 0;
      curl_->multiPerform(multi_, &running);
      // Finished transfers are collected before abandoned ones are dropped, so one that is both
      // ends with its real outcome.
      collectFinished();
      dropAbandoned();
      curl_->multiPoll(multi_, nullptr, 0, kPollMs, nullptr);
    }
    for (auto& t : active_) end(*t, failure("cancelled: the game is quitting"));
    active_.clear();
    failQueued("cancelled: the game is quitting");
  }

  // With no multi handle there is no poll to wake, so this looks at the queue every 10 ms. The
  // last pass catches requests queued just before the stop.
  void failQueuedUntilStopped(const std::string& why) {
    while (!stop_.load()) {
      failQueued(why);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    failQueued(why);
  }

  void failQueued(const std::string& why) {
    std::deque<std::weak_ptr<WebRequest>> left;
    {
      std::lock_guard lock(mutex_);
      // The queue is emptied under the lock but the requests are finished outside it, so submit()
      // is not held up meanwhile.
      left.swap(queued_);
    }
    for (auto& w : left) finishOwner(w, failure(why));
  }

  void startQueued() {
    std::vector<std::shared_ptr<WebRequest>> keep;  // released after the lock: a last reference may go here
    // Read before mutex_ is taken: limits() locks g_mutex, and a submitting thread holds g_mutex
    // while it waits for mutex_, so the other order could deadlock.
    const WebLimits limits = WebClient::limits();
    std::lock_guard lock(mutex_);
    while (!queued_.empty() && int(active_.size()) < limits.maxConcurrent) {
      std::shared_ptr<WebRequest> r = queued_.front().lock();
      keep.push_back(r);
      queued_.pop_front();
      if (!r) {
        // The request was dropped while queued. It has no Transfer and will not reach
        // finishOwner(), so its count is taken back here.
        --inFlight_;
        continue;
      }
      auto t = std::make_unique<Transfer>();
      t->owner = r;
      t->kind = r->kind();
      t->url = r->url();
      t->cap = r->kind() == WebRequest::Kind::Image ? limits.maxImageBytes : limits.maxTextBytes;
      if (!configure(*t, limits)) {
        end(*t, failure(std::string("cannot start the request: ") + t->curlError));
        continue;
      }
      curl_->multiAddHandle(multi_, t->easy);
      active_.push_back(std::move(t));
    }
  }

  bool configure(Transfer& t, const WebLimits& limits) {
    t.easy = curl_->easyInit();
    if (!t.easy) return false;
    CURL* e = t.easy;
    curl_->easySetopt(e, CURLOPT_URL, t.url.c_str());
    // collectFinished() gets from a curl handle back to its Transfer through this pointer. It
    // stays valid when active_ grows, because the vector moves the unique_ptrs and not the
    // Transfers.
    curl_->easySetopt(e, CURLOPT_PRIVATE, &t);
    curl_->easySetopt(e, CURLOPT_ERRORBUFFER, t.curlError);
    curl_->easySetopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_->easySetopt(e, CURLOPT_WRITEDATA, &t);
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_->easySetopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Refuses a body whose declared length is over the cap; onBody() counts the bytes for servers
    // that declare none.
    curl_->easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.cap));
    curl_->easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easySetopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_->easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easySetopt(e, CURLOPT_USERAGENT, "FourPaths/0.1");
    return true;
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // Copied out first, because the message is no longer valid once its handle is removed from
      // the multi handle.
      const CURLcode code = msg->data.result;
      curl_->multiRemoveHandle(multi_, t->easy);
      end(*t, resultOf(*t, code));
      erase(t);
    }
  }

  std::unique_ptr<WebRequest::Result> resultOf(Transfer& t, CURLcode code) {
    // Tested before the general error, since a body stopped by onBody() would otherwise be
    // reported as a plain write error. An HTTP status such as 404 is not a failure here: it is
    // passed on with its body.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
      return failure("the body is larger than " + std::to_string(t.cap) + " bytes");
    if (code != CURLE_OK) return failure(t.curlError[0] ? t.curlError : curl_->easyStrerror(code));
    long status = 0;
    curl_->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (t.kind == WebRequest::Kind::Image) {
      // Saves the decoding when the request was dropped during the download.
      if (t.owner.expired()) return failure("nobody waits for it");
      return decodeImage(t, status, WebClient::limits());
    }
    auto r = std::make_unique<WebRequest::Result>();
    r->networkError = false;
    r->status = status;
    r->body = std::move(t.body);
    return r;
  }

  void dropAbandoned() {
    // Gathered first and erased afterwards, because erase() changes active_ and would upset the
    // loop over it.
    std::vector<Transfer*> gone;
    for (auto& t : active_) {
      std::shared_ptr<WebRequest> r = t->owner.lock();
      if (!r || WebRequestAccess::cancelled(*r)) gone.push_back(t.get());
    }
    for (Transfer* t : gone) {
      curl_->multiRemoveHandle(multi_, t->easy);
      end(*t, failure("aborted"));
      erase(t);
    }
  }

  // Callers take the Transfer out of active_ after this. The easy handle is null when configure()
  // could not make one.
  void end(Transfer& t, std::unique_ptr<WebRequest::Result> result) {
    if (t.easy) curl_->easyCleanup(t.easy);
    t.easy = nullptr;
    finishOwner(t.owner, std::move(result));
  }

  // The count drops even when the owner is gone, so inFlight() does not keep counting dropped
  // requests.
  void finishOwner(const std::weak_ptr<WebRequest>& owner, std::unique_ptr<WebRequest::Result> result) {
    if (std::shared_ptr<WebRequest> r = owner.lock()) WebRequestAccess::finish(*r, std::move(result));
    --inFlight_;
  }

  void erase(Transfer* t) {
    std::erase_if(active_, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
  }

  const CurlLibrary* curl_;
  CURLM* multi_;  // null only when the library cannot make one: every request then fails
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> inFlight_{0};
  std::mutex mutex_;
  std::deque<std::weak_ptr<WebRequest>> queued_;
  std::vector<std::unique_ptr<Transfer>> active_;  // network thread only
};

std::mutex g_mutex;
WebLimits g_limits;
std::unique_ptr<Worker> g_worker;

}  // namespace

void WebClient::setLimits(const WebLimits& limits) {
  std::lock_guard lock(g_mutex);
  g_limits = limits;
}

WebLimits WebClient::limits() {
  std::lock_guard lock(g_mutex);
  return g_limits;
}

void WebClient::prepareInBackground() { CurlLibrary::preloadInBackground(); }

void WebClient::shutdown() {
  std::unique_ptr<Worker> w;
  {
    std::lock_guard lock(g_mutex);
    w = std::move(g_worker);
  }
  // The Worker is destroyed when w goes out of scope, after this wait and with g_mutex released.
  // Joining under the lock could hang, as the network thread may be waiting for it in limits().
  CurlLibrary::awaitPreload();
}

int WebClient::inFlight() {
  std::lock_guard lock(g_mutex);
  return g_worker ? g_worker->inFlight() : 0;
}

void WebClient::submit(const std::shared_ptr<WebRequest>& request) {
  std::lock_guard lock(g_mutex);
  if (!g_worker) {
    // The web library is loaded with the first request, here on the calling thread: its set-up
    // (TLS included) must never overlap the process's exit. Without it the request ends at once as
    // a network error that says why, and the caller takes its offline path.
    std::string why;
    const CurlLibrary* curl = CurlLibrary::get(why);
    if (!curl) {
      WebRequestAccess::finish(*request, failure(std::move(why)));
      return;
    }
    g_worker = std::make_unique<Worker>(*curl);
  }
  // Still under g_mutex, so shutdown() cannot take the Worker away between the check and this
  // call.
  g_worker->submit(request);
}

void WebClient::wake() {
  std::lock_guard lock(g_mutex);
  if (g_worker) g_worker->wake();
}

}  // namespace fp
