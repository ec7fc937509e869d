#pragma once
// A small web server for cross-promotion content: it serves a folder (the switch text, the count
// text, a picture and a link text per game) and, on request, misbehaves the way a broken or hostile
// server would, so the game can be tried and tested against real HTTP on a loopback port.
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace promo {

/// Ways to misbehave, for every request (setMisbehaviour) or one request (a path under /_/<name>/).
enum class Misbehaviour {
  None,          ///< Serve the file.
  Error,         ///< "error": status 500 with an error page as the body.
  Cut,           ///< "cut": the connection closes in the middle of the body.
  Slow,          ///< "slow": the body drips a byte at a time (slowDripInterval apart).
  Huge,          ///< "huge": a 50 MB body sent in chunks, no length given up front.
  HugeDeclared,  ///< "huge-declared": a 50 MB body with its length declared.
  BrokenImage,   ///< "broken-image": a PNG header followed by garbage.
  ImageBomb,     ///< "image-bomb": a small PNG that declares 100000 x 100000 pixels.
  RedirectLoop,  ///< "redirect-loop": every answer redirects to itself.
  NotFound,      ///< "not-found": status 404 with a body, whatever the path.
};

/// The name used in paths and on the command line, and back.
[[nodiscard]] const char* misbehaviourName(Misbehaviour m);
[[nodiscard]] std::optional<Misbehaviour> misbehaviourByName(const std::string& name);
/// Every name, for help texts.
[[nodiscard]] std::string misbehaviourNames();

/// One request as the server saw it.
struct SeenRequest {
  std::string path;
  std::chrono::steady_clock::time_point at;
};

class PromoServer {
 public:
  static constexpr std::size_t kHugeBytes = 50u * 1024 * 1024;

  /// Serves files of `folder`; "{base}" in a .txt file is replaced by this server's base address.
  explicit PromoServer(std::string folder);
  ~PromoServer();
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  /// Listens on host:port (0 = any free port) on a thread of its own; false if it cannot bind.
  bool start(const std::string& host = "127.0.0.1", int port = 0);
  /// Stops listening; requests still dripping end at once.
  void stop();
  [[nodiscard]] int port() const { return port_; }
  /// "http://host:port/".
  [[nodiscard]] std::string base() const;

  void setMisbehaviour(Misbehaviour m) { misbehaviour_.store(m); }  ///< Applies to every request.
  /// Requests of `path` (e.g. "/Ad2.png") misbehave as `m`: the first `times` of them, or all for -1.
  void misbehaveOn(const std::string& path, Misbehaviour m, int times = -1);
  void setSlowDripInterval(std::chrono::milliseconds ms) { dripMs_.store(ms.count()); }  ///< Slow mode's pace.
  void setSlowDripBytes(std::size_t n) { dripBytes_.store(n); }                          ///< Slow mode's body length.

  [[nodiscard]] std::vector<SeenRequest> requests() const;        ///< Every request so far, in order.
  [[nodiscard]] int requestCount(const std::string& path) const;  ///< Requests of one path.
  void clearRequests();                                           ///< Forgets the requests seen.

 private:
  void handle(const std::string& path, const std::string& host, void* res);
  Misbehaviour modeFor(const std::string& path, Misbehaviour otherwise);

  std::string folder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string host_;
  int port_ = 0;
  std::atomic<Misbehaviour> misbehaviour_{Misbehaviour::None};
  std::atomic<long> dripMs_{100};
  std::atomic<std::size_t> dripBytes_{64};
  std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  struct PathMode {
    Misbehaviour mode;
    int left;  // -1: every request
  };
  std::map<std::string, PathMode> pathModes_;
};

}  // namespace promo
