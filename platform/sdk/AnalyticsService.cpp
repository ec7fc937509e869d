/*
 * Logged events go into two queues under one mutex: a bounded list of recent ones for takeRecent,
 * and a pending batch for a worker thread. The worker wakes on a full batch, a flush, a timeout or
 * shutdown, takes the whole batch, then does file and network work with the mutex released so that
 * logging never waits on either. Each event becomes one JSON line, appended to a rotating file
 * and, with a collector configured, queued for upload with back-off. The upload queue and retry
 * state belong to the worker alone and need no lock.
 */
#include "platform/sdk/AnalyticsService.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/net/CurlLibrary.h"

namespace fp::sdk {

namespace {
constexpr size_t kRecentLimit = 2000;

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void appendEscaped(std::string& out, std::string_view s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
}

// Claims every byte as handled: libcurl fails a transfer whose callback returns less, and without
// a callback it prints the body to stdout.
size_t discardBody(char*, size_t size, size_t n, void*) { return size * n; }
}  // namespace

std::string AnalyticsService::jsonLine(const LoggedEvent& e) {
  std::string out = "{\"time\":";
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, e.timeMs);
  out.append(buf, end);
  out += ",\"event\":\"";
  appendEscaped(out, e.name);
  out += "\"}";
  return out;
}

AnalyticsService::AnalyticsService(AnalyticsConfig config, std::filesystem::path dataDir) : config_(std::move(config)) {
  if (!dataDir.empty() && !config_.file.empty()) file_ = dataDir / config_.file;
  // With a collector the web library is loaded here, on the creating thread, never on the worker:
  // its set-up must not overlap the process's exit. Without one it is never loaded.
  if (!config_.collector.empty()) {
    std::string why;
    (void)CurlLibrary::get(why);  // a failure is said at the first upload
  }
  // Started last, because run() reads config_ and file_ without the lock.
  worker_ = std::thread([this] { run(); });
}

AnalyticsService::~AnalyticsService() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // going to sleep. Its last pass still writes pending events to the file but starts no upload.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  waitForChecks();
}

void AnalyticsService::checkAndFixDependencies(std::function<void(int)> onDone) {
  const int status = config_.dependencyStatus;
  // onDone runs on the new thread, not the caller's, and must not call waitForChecks, which would
  // make that thread join itself. The status is copied, so the thread never touches this object.
  checks_.emplace_back([onDone = std::move(onDone), status] {
    if (onDone) onDone(status);
  });
}

void AnalyticsService::waitForChecks() {
  for (auto& t : checks_)
    if (t.joinable()) t.join();
  checks_.clear();
}

void AnalyticsService::logEvent(std::string_view name) {
  LoggedEvent e{nowMs(), std::string(name)};
  bool full;
  {
    std::lock_guard lock(mutex_);
    if (recent_.size() >= kRecentLimit) recent_.pop_front();
    recent_.push_back(e);
    pending_.push_back(std::move(e));
    ++stats_.logged;
    // Equality signals once per batch: with a batchSize of 20, the 20th event wakes the worker and
    // the 21st does not. A worker busy at that moment sees the size when it next tests its wait
    // condition.
    full = pending_.size() == size_t(config_.batchSize);
  }
  if (full) wake_.notify_one();
}

std::vector<LoggedEvent> AnalyticsService::takeRecent() {
  std::lock_guard lock(mutex_);
  std::vector<LoggedEvent> out(recent_.begin(), recent_.end());
  recent_.clear();
  return out;
}

void AnalyticsService::flush() {
  std::unique_lock lock(mutex_);
  // If the worker is already on a pass that answers ticket 3, this call takes 4 and waits for the
  // next pass, which is sure to include everything logged before it. It returns after one upload
  // attempt, successful or not.
  const uint64_t ticket = ++flushAsked_;
  wake_.notify_one();
  flushed_.wait(lock, [&] { return flushDone_ >= ticket || stop_; });
}

AnalyticsService::Stats AnalyticsService::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

void AnalyticsService::run() {
  using namespace std::chrono;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, duration<double>(config_.flushSeconds),
                   [&] { return stop_ || flushAsked_ > flushDone_ || pending_.size() >= size_t(config_.batchSize); });
    std::vector<LoggedEvent> batch;
    batch.swap(pending_);
    // Read together with the batch swap, so a flush asked for during the unlocked work below is
    // not marked done by this pass.
    const uint64_t asked = flushAsked_;
    const bool flushing = asked > flushDone_;
    const bool stopping = stop_;
    lock.unlock();

    writeFile(batch);
    if (!config_.collector.empty()) {
      for (const LoggedEvent& e : batch) unsent_.push_back(jsonLine(e));
      int64_t dropped = 0;
      // The oldest events go first: with a limit of 100 and 130 queued, 30 are dropped.
      while (unsent_.size() > size_t(config_.maxQueuedEvents)) {
        unsent_.pop_front();
        ++dropped;
      }
      // A failed upload waits out its back-off, unless someone is waiting for a flush.
      if (!stopping && (flushing || steady_clock::now() >= nextUpload_)) upload();
      lock.lock();
      stats_.dropped += dropped;
    } else {
      lock.lock();
    }
    stats_.written += file_.empty() ? 0 : int64_t(batch.size());
    flushDone_ = asked;
    flushed_.notify_all();
    if (stopping) return;
  }
}

void AnalyticsService::writeFile(const std::vector<LoggedEvent>& batch) {
  if (file_.empty() || batch.empty()) return;
  std::error_code ec;
  std::string text;
  for (const LoggedEvent& e : batch) (text += jsonLine(e)) += '\n';
  const auto size = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
  // Rotating before the append keeps the file within maxFileBytes unless one batch alone is
  // larger; an empty file is never rotated.
  if (!ec && size > 0 && size + text.size() > config_.maxFileBytes) {
    // analytics.jsonl -> analytics.1.jsonl -> ... ; the oldest beyond keepFiles goes.
    auto rotated = [&](int i) {
      return file_.parent_path() / (file_.stem().string() + "." + std::to_string(i) + file_.extension().string());
    };
    std::filesystem::remove(rotated(config_.keepFiles), ec);
    // Runs from the oldest down so that no rename lands on a file still to be moved. With
    // keepFiles 3: .3 is removed, .2 becomes .3, .1 becomes .2, then the live file becomes .1.
    for (int i = config_.keepFiles - 1; i >= 1; --i)
      if (std::filesystem::exists(rotated(i), ec)) std::filesystem::rename(rotated(i), rotated(i + 1), ec);
    if (config_.keepFiles > 0)
      std::filesystem::rename(file_, rotated(1), ec);
    else
      std::filesystem::remove(file_, ec);
  }
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out || !(out << text)) {  // counted, not logged: the log belongs to the main thread
    // Takes the mutex itself, so run() must call this unlocked.
    std::lock_guard lock(mutex_);
    ++stats_.writeFailures;
  }
}

void AnalyticsService::upload() {
  while (!unsent_.empty()) {
    const size_t n = std::min(unsent_.size(), size_t(config_.batchSize));
    std::string body;
    for (size_t i = 0; i < n; ++i) (body += unsent_[i]) += '\n';
    if (!post(body)) {
      // Consecutive failures wait 1, 2, 4, 8, 16, 32, then 60 seconds; one success resets the
      // delay.
      retryDelay_ = retryDelay_ <= 0 ? 1 : std::min(retryDelay_ * 2, 60.0);
      nextUpload_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(retryDelay_));
      std::lock_guard lock(mutex_);
      ++stats_.uploadFailures;
      return;
    }
    retryDelay_ = 0;
    // Events leave the queue only once accepted, so a failed chunk is sent again later, and the
    // collector may see duplicates if only its answer was lost.
    unsent_.erase(unsent_.begin(), unsent_.begin() + long(n));
    std::lock_guard lock(mutex_);
    stats_.uploaded += int64_t(n);
  }
}

bool AnalyticsService::post(const std::string& body) {
  std::string why;
  const CurlLibrary* lib = CurlLibrary::get(why);
  if (!lib) {
    if (!curlMissingLogged_) log::error("analytics: cannot upload: " + why);
    curlMissingLogged_ = true;
    return false;
  }
  CURL* curl = lib->easyInit();
  if (!curl) return false;
  curl_slist* headers = lib->slistAppend(nullptr, "Content-Type: application/x-ndjson");
  lib->easySetopt(curl, CURLOPT_URL, config_.collector.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  lib->easySetopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
  lib->easySetopt(curl, CURLOPT_POSTFIELDS, body.data());
  lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
  lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, long(config_.uploadTimeoutSeconds * 1000));
  // Keeps libcurl from using signals for timeouts, which is unsafe in a multi-threaded process.
  lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
  const CURLcode rc = lib->easyPerform(curl);
  long status = 0;
  lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The handle only points at the header list, so it is freed after the transfer.
  lib->slistFreeAll(headers);
  lib->easyCleanup(curl);
  return rc == CURLE_OK && status >= 200 && status < 300;
}

}  // namespace fp::sdk
