// Cross-promotion costs: a gameplay frame while ten downloads from a slow loopback server are in
// flight against an idle one (the network thread must not slow the frame), and the resident memory
// that promoted games and a hostile huge body take.
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/cross_promotion/CP_Manager.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "support/GameWorld.h"
#include "support/PromoRig.h"
#include "support/ResidentMemory.h"

namespace {

using namespace std::chrono_literals;

using fp::test::residentKb;

const std::string kSample = FP_SOURCE_DIR "/tools/promo/sample";

// promo-server in a process of its own, so its buffers are not counted in this one.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extra = {}) {
    const std::string exe =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "promo-server").string();
    // Everything the child needs is made before the fork: after it only exec-safe calls.
    std::vector<std::string> args{exe, kSample, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execv(exe.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const size_t at = line.find("http://"), end = line.find(' ', at);
    if (at != std::string::npos) base_ = line.substr(at, end - at);
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  [[nodiscard]] const std::string& base() const { return base_; }

 private:
  pid_t pid_ = -1;
  std::string base_;
};

// Level 1 with drawing on, cross-promotion pointed at a server that answers nothing useful.
void gameplayFrame(benchmark::State& state, bool downloading) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  // Under the text cap, and hours of drip: the ten stay in flight throughout.
  ServerProcess server({"--drip-ms", "100", "--drip-bytes", "60000"});
  if (server.base().empty()) {
    state.SkipWithError("promo-server did not start (build it first)");
    return;
  }
  game::CP_Manager::setAddressBase(server.base() + "_/not-found/");
  app::HeadlessGame::Options o;
  o.render = state.range(0) != 0;
  o.drawEveryFrame = true;  // a drawn frame, as in the window (headless games otherwise draw only when read)
  fp::test::GameWorld w(o);
  w.startLevel(1);
  std::vector<std::shared_ptr<fp::WebRequest>> inFlight;
  if (downloading)
    for (int i = 0; i < 10; ++i) inFlight.push_back(fp::WebRequest::getText(server.base() + "_/slow/Ad1.txt"));
  std::this_thread::sleep_for(50ms);
  for (auto _ : state) w.frames(1);
  int running = 0;
  for (auto& r : inFlight) running += !r->isDone();
  if (downloading && running == 0 && !inFlight.empty())
    state.SkipWithError(("the downloads ended early: " + inFlight[0]->error()).c_str());
  state.counters["in_flight"] = running;
  inFlight.clear();
  fp::WebClient::shutdown();
  game::CP_Manager::setAddressBase(std::nullopt);
}

void BM_GameplayFrameIdle(benchmark::State& state) { gameplayFrame(state, false); }
void BM_GameplayFrameTenSlowDownloads(benchmark::State& state) { gameplayFrame(state, true); }
BENCHMARK(BM_GameplayFrameIdle)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameplayFrameTenSlowDownloads)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Resident memory after the panel has loaded the seven sample games (512x512 pictures).
void BM_ResidentAfterSevenGames(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::PromoRig rig;
  rig.sample(7);
  rig.startGamePlay();
  const long before = residentKb();
  for (auto _ : state) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (rig.cp() && !rig.cp()->CheckCP_Loaded() && std::chrono::steady_clock::now() < end) rig.world->frames(1);
  }
  state.counters["games"] = rig.cp() ? double(rig.cp()->Data.size()) : 0;
  state.counters["rss_rise_MB"] = double(residentKb() - before) / 1024.0;
}
BENCHMARK(BM_ResidentAfterSevenGames)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory after a 50 MB body, as a text (cap 64 KiB) and as a picture (cap 4 MiB).
void BM_ResidentAfterHugeBody(benchmark::State& state) {
  const bool image = state.range(0) != 0;
  ServerProcess server;
  if (server.base().empty()) {
    state.SkipWithError("promo-server did not start (build it first)");
    return;
  }
  // A small request first, so the network thread and the TLS and HTTP libraries are counted before.
  auto warm = image ? fp::WebRequest::getTexture(server.base() + "Ad1.png")
                    : fp::WebRequest::getText(server.base() + "Ad1.txt");
  while (!warm->isDone()) std::this_thread::sleep_for(1ms);
  const long before = residentKb();
  std::shared_ptr<fp::WebRequest> r;
  for (auto _ : state) {
    r = image ? fp::WebRequest::getTexture(server.base() + "_/huge/Ad1.png")
              : fp::WebRequest::getText(server.base() + "_/huge/Ad1.txt");
    while (!r->isDone()) std::this_thread::sleep_for(1ms);
  }
  state.counters["network_error"] = r->isNetworkError() ? 1 : 0;
  state.counters["rss_rise_MB"] = double(residentKb() - before) / 1024.0;
  state.counters["cap_MB"] =
      double(image ? fp::WebClient::limits().maxImageBytes : fp::WebClient::limits().maxTextBytes) / (1024.0 * 1024.0);
  fp::WebClient::shutdown();
}
BENCHMARK(BM_ResidentAfterHugeBody)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
