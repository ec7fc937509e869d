// promo-server: serves a folder of cross-promotion content over HTTP so the game can show a real
// panel, and misbehaves on request for testing.
//
//   build/dev/promo-server tools/promo/sample --port 8765
//   FOURPATHS_PROMO_BASE=http://127.0.0.1:8765/ build/dev/fourpaths
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/promo/PromoServer.h"

namespace {

// Turns the command line into settings for one PromoServer, starts it and keeps the process alive
// until a signal asks it to end. The arguments are all checked before the server is created, and
// the server answers on its own thread while main only sleeps and polls this flag. The signal
// handlers do nothing but set the flag, since little else is allowed inside one; main then does
// the actual stopping.
volatile std::sig_atomic_t g_stop = 0;

// Returns the exit status 2, so a caller can print the reason and leave main in one statement. A
// null reason prints the help text alone.
int usage(const char* why) {
  if (why) std::fprintf(stderr, "promo-server: %s\n", why);
  std::fprintf(stderr,
               "usage: promo-server DIR [--port N] [--host ADDRESS] [--misbehave MODE] [--drip-ms N] [--drip-bytes N]\n"
               "  DIR             folder with CPCalling.txt, Max_CP.txt, Ad<n>.png and Ad<n>.txt\n"
               "  --port N        port to listen on (default 8765; 0 picks a free one)\n"
               "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
               "  --misbehave M   answer every request badly: %s\n"
               "  --drip-ms N     slow mode: milliseconds between bytes (default 100)\n"
               "  --drip-bytes N  slow mode: length of the body (default 64)\n"
               "A single request misbehaves when its path begins with /_/MODE/, e.g. /_/slow/Ad1.png.\n",
               promo::misbehaviourNames().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, host = "127.0.0.1";
  int port = 8765;
  promo::Misbehaviour mode = promo::Misbehaviour::None;
  long dripMs = 100, dripBytes = 64;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i onto the value it returns, so the loop doesn't read that value again as an option.
    // After the last argument it returns null and leaves i alone.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") return usage(nullptr);
    if (a == "--port") {
      const char* v = value();
      if (!v) return usage("--port needs a number, e.g. --port 8765");
      try {
        port = std::stoi(v);
      } catch (...) {
        return usage("--port needs a number, e.g. --port 8765");
      }
    } else if (a == "--drip-ms" || a == "--drip-bytes") {
      const char* v = value();
      // -1 stands for both a missing value and one that stol rejects by throwing, so the single
      // test below catches these along with 0 and negative numbers.
      long n = -1;
      try {
        n = v ? std::stol(v) : -1;
      } catch (...) {}
      if (n < 1) return usage((a + " needs a whole number of 1 or more").c_str());
      (a == "--drip-ms" ? dripMs : dripBytes) = n;
    } else if (a == "--host") {
      const char* v = value();
      if (!v) return usage("--host needs an address, e.g. --host 127.0.0.1");
      host = v;
    } else if (a == "--misbehave") {
      const char* v = value();
      auto m = v ? promo::misbehaviourByName(v) : std::nullopt;
      if (!m) return usage("--misbehave needs one of the modes below");
      mode = *m;
    } else if (dir.empty() && !a.starts_with("--")) {
      // Only the first bare word becomes the folder; a second one ends up as an unknown argument.
      dir = a;
    } else {
      return usage(("unknown argument '" + a + "'").c_str());
    }
  }
  if (dir.empty()) return usage("name the folder to serve, e.g. tools/promo/sample");
  if (!std::filesystem::is_directory(dir)) return usage(("'" + dir + "' is not a folder").c_str());

  promo::PromoServer server(dir);
  // The modes are set before start, so even the first request meets them.
  server.setMisbehaviour(mode);
  server.setSlowDripInterval(std::chrono::milliseconds(dripMs));
  server.setSlowDripBytes(std::size_t(dripBytes));
  if (!server.start(host, port)) {
    std::fprintf(stderr, "promo-server: cannot listen on %s:%d (in use? try another --port)\n", host.c_str(), port);
    return 1;
  }
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  // The address comes from the server, because with --port 0 the port variable still holds 0.
  std::printf("promo-server: serving %s at %s (misbehaviour: %s); Ctrl-C stops\n", dir.c_str(), server.base().c_str(),
              promo::misbehaviourName(mode));
  std::printf("  play against it: FOURPATHS_PROMO_BASE=%s ./play\n", server.base().c_str());
  // Output to a pipe or file is usually buffered, and the wait below would hold these lines back
  // until exit.
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  return 0;
}
