/*
 * Serves the files of one folder over HTTP and can answer wrongly on demand, to exercise a
 * client's error handling. start binds the port and runs the listener on its own thread; worker
 * threads then enter handle, which settles on a misbehaviour, logs the request through modeFor and
 * builds the reply. The log and the per-path modes are shared with the controlling thread under
 * one mutex. Long replies poll a shared stop flag, which stop raises before it joins the listener.
 */
#include "tools/promo/PromoServer.h"

#include <array>
#include <fstream>
#include <sstream>

#include <httplib.h>

namespace promo {
namespace {

// Read in both directions, by value and by name. The names also appear as one segment of a URL, so
// none may contain a slash. A new entry needs the array size raised and a case in handle.
constexpr std::array<std::pair<Misbehaviour, const char*>, 10> kNames{{
    {Misbehaviour::None, "none"},
    {Misbehaviour::Error, "error"},
    {Misbehaviour::Cut, "cut"},
    {Misbehaviour::Slow, "slow"},
    {Misbehaviour::Huge, "huge"},
    {Misbehaviour::HugeDeclared, "huge-declared"},
    {Misbehaviour::BrokenImage, "broken-image"},
    {Misbehaviour::ImageBomb, "image-bomb"},
    {Misbehaviour::RedirectLoop, "redirect-loop"},
    {Misbehaviour::NotFound, "not-found"},
}};

const char* kErrorPage = "<html><body><h1>500</h1><p>The promotion service is down.</p></body></html>\n";

// Only plain relative paths inside the folder: letters, digits, '.', '-', '_' and '/', no "..".
bool safePath(const std::string& p) {
  // An empty path is refused too, so a request for "/" has no file behind it.
  if (p.empty() || p.find("..") != std::string::npos) return false;
  for (char c : p)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && c != '/') return false;
  return true;
}

std::string contentType(const std::string& p) {
  // The match is case-sensitive. Whatever has no listed ending counts as text, which also makes it
  // subject to the {base} replacement in handle.
  auto ends = [&](const char* s) { return p.size() >= std::strlen(s) && p.ends_with(s); };
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".html")) return "text/html; charset=utf-8";
  return "text/plain; charset=utf-8";
}

// Keeps a file that cannot be opened (nullopt) apart from an empty one (an empty string).
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void replaceAll(std::string& s, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contains the pattern is not
  // expanded again. The pattern must not be empty, or the loop would not end.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  // The explicit length matters: the literal starts with zero bytes, and without it the string
  // would come out empty.
  s += std::string("\0\0\0\x0dIHDR", 8);
  // Width, then height, highest byte first: 100000 becomes 00 01 86 a0.
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
  s += std::string("\x08\x06\0\0\0", 5);
  s += std::string("\0\0\0\0", 4);  // a wrong checksum: nothing should get this far
  return s;
}

}  // namespace

const char* misbehaviourName(Misbehaviour m) {
  for (auto& [k, n] : kNames)
    if (k == m) return n;
  return "none";
}

std::optional<Misbehaviour> misbehaviourByName(const std::string& name) {
  for (auto& [k, n] : kNames)
    if (name == n) return k;
  return std::nullopt;
}

std::string misbehaviourNames() {
  std::string out;
  for (auto& [k, n] : kNames) out += std::string(out.empty() ? "" : ", ") + n;
  return out;
}

PromoServer::PromoServer(std::string folder) : folder_(std::move(folder)) {}

PromoServer::~PromoServer() { stop(); }

bool PromoServer::start(const std::string& host, int port) {
  stop();
  // Each run gets a new flag, since stop leaves the old one raised. Replies hold their own shared
  // pointer to it.
  stopping_ = std::make_shared<std::atomic<bool>>(false);
  server_ = std::make_unique<httplib::Server>();
  // Enough workers that many slow transfers can drip at once.
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  server_->set_keep_alive_timeout(1);  // a stop waits at most this long for idle kept-alive clients
  server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    handle(req.path, req.get_header_value("Host"), &res);
  });
  host_ = host;
  // Port 0 asks the system for a free port. Both ways of binding report failure as a number that
  // is not positive, which the next check relies on.
  port_ = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (port_ <= 0) {
    server_.reset();
    port_ = 0;
    return false;
  }
  // The thread holds a bare pointer to the server, so stop has to join it before releasing the
  // server.
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  // A stop before the loop runs would be missed, so wait until it does.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void PromoServer::stop() {
  // Raised first, so that dripping and endless replies give up and their workers can finish;
  // otherwise the join below could wait for a whole slow transfer.
  stopping_->store(true);
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string PromoServer::base() const { return "http://" + host_ + ":" + std::to_string(port_) + "/"; }

void PromoServer::misbehaveOn(const std::string& path, Misbehaviour m, int times) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier setting for the path. The key is compared with the path as requested,
  // including its leading slash and any /_/ prefix.
  pathModes_[path] = {m, times};
}

std::vector<SeenRequest> PromoServer::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

int PromoServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& r : seen_) n += r.path == path;
  return n;
}

void PromoServer::clearRequests() {
  std::lock_guard lock(mutex_);
  seen_.clear();
}

Misbehaviour PromoServer::modeFor(const std::string& path, Misbehaviour otherwise) {
  std::lock_guard lock(mutex_);
  seen_.push_back({path, std::chrono::steady_clock::now()});
  auto it = pathModes_.find(path);
  // With times = 2 the first two requests get the mode and the third gets the fallback, as the
  // spent entry stays at 0. A negative count is not decremented and so lasts.
  if (it == pathModes_.end() || it->second.left == 0) return otherwise;
  if (it->second.left > 0) --it->second.left;
  return it->second.mode;
}

void PromoServer::handle(const std::string& rawPath, const std::string& host, void* out) {
  auto& res = *static_cast<httplib::Response*>(out);
  std::string path = rawPath;
  Misbehaviour mode = misbehaviour_.load();
  if (path.starts_with("/_/")) {  // /_/<misbehaviour>/<file>
    // For "/_/cut/Ad1.txt" the slash is found at 6, the name is "cut" and the path becomes
    // "/Ad1.txt". An unknown name keeps the server-wide mode, but the prefix is still removed.
    const size_t slash = path.find('/', 3);
    const std::string name = path.substr(3, slash == std::string::npos ? std::string::npos : slash - 3);
    if (auto m = misbehaviourByName(name)) mode = *m;
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  // A mode set for this exact path wins over one named in the URL, which wins over the server-wide
  // one.
  mode = modeFor(rawPath, mode);
  auto stopping = stopping_;
  const std::string body = [&] {
    if (!safePath(path.substr(1))) return std::string();
    return readFile(folder_ + path).value_or(std::string());
  }();

  switch (mode) {
    case Misbehaviour::None:
      // The body alone cannot tell a missing file from an empty one, so the file is checked again
      // here.
      if (!safePath(path.substr(1)) || !readFile(folder_ + path)) {
        res.status = 404;
        res.set_content("not found: " + path + "\n", "text/plain");
        return;
      }
      {
        std::string text = body;
        // Uses the Host header the client sent, so links in the text lead back to the address it
        // used.
        if (contentType(path).starts_with("text/")) replaceAll(text, "{base}", "http://" + host + "/");
        res.set_content(text, contentType(path));
      }
      return;
    case Misbehaviour::Error:
      res.status = 500;
      res.set_content(kErrorPage, "text/html");
      return;
    case Misbehaviour::NotFound:
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    // Redirects to the path as requested, prefix included, so the next request meets the same
    // mode.
    case Misbehaviour::RedirectLoop: res.set_redirect(rawPath, 302); return;
    case Misbehaviour::BrokenImage: res.set_content(pngHeader(64, 64) + std::string(4096, '\x5a'), "image/png"); return;
    case Misbehaviour::ImageBomb:
      // Claims ten billion pixels in a body of 545 bytes: a 33-byte header and 512 zeros.
      res.set_content(pngHeader(100000, 100000) + std::string(512, '\0'), "image/png");
      return;
    case Misbehaviour::Cut:
      // Declares 1000 bytes but sends 9; the next call comes with offset 9 and ends the transfer.
      res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;  // closes the connection with the body half sent
        sink.write("cut short", 9);
        return true;
      });
      return;
    case Misbehaviour::Slow: {
      const size_t total = dripBytes_.load();
      const long ms = dripMs_.load();
      res.set_content_provider(total, contentType(path), [stopping, ms](size_t, size_t, httplib::DataSink& sink) {
        // Sleeps in 10 ms slices so a stop is noticed quickly; a delay of 25 ms therefore becomes
        // 30 ms before each byte.
        for (long waited = 0; waited < ms; waited += 10) {
          if (stopping->load()) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        sink.write("x", 1);
        return true;
      });
      return;
    }
    case Misbehaviour::Huge:
    case Misbehaviour::HugeDeclared: {
      // One block is shared by the copies of the sender, so a huge reply costs the server 64 KiB,
      // not its full size.
      auto chunk = std::make_shared<std::string>(64 * 1024, 'A');
      auto send = [stopping, chunk](size_t offset, httplib::DataSink& sink) {
        if (stopping->load()) return false;
        if (offset >= kHugeBytes) {
          sink.done();
          return true;
        }
        // The last block is trimmed so that the total is exactly kHugeBytes.
        sink.write(chunk->data(), std::min(chunk->size(), kHugeBytes - offset));
        return true;
      };
      // Chunked sending announces no length, so a client learns the size only by counting; the
      // other form declares it in the headers.
      if (mode == Misbehaviour::Huge)
        res.set_chunked_content_provider("application/octet-stream", send);
      else
        res.set_content_provider(kHugeBytes, "application/octet-stream",
                                 [send](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); });
      return;
    }
  }
}

}  // namespace promo
