#pragma once
// A promotion server on a loopback port with a folder the test fills, and a headless game whose
// cross-promotion addresses point at it. The promotion tests and benchmarks share it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/advertising/AdsManager.h"
#include "game/cross_promotion/CP_Manager.h"
#include "platform/device/Device.h"
#include "platform/net/WebClient.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSupport.h"
#include "support/GameWorld.h"
#include "support/RecordingAds.h"
#include "tools/promo/PromoServer.h"

namespace fp::test {

class PromoRig {
 public:
  PromoRig()
      : dir_(std::filesystem::temp_directory_path() /
             ("fp_promo_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++))),
        server(dir_.string()) {
    std::filesystem::create_directories(dir_);
    if (!server.start()) throw std::runtime_error("the promotion server cannot listen on a loopback port");
    game::CP_Manager::setAddressBase(server.base());
  }
  ~PromoRig() {
    world.reset();
    fp::WebClient::shutdown();
    fp::WebClient::setLimits(fp::WebLimits{});
    game::CP_Manager::setAddressBase(std::nullopt);
    fp::Device::reset();
    server.stop();
    std::filesystem::remove_all(dir_);
  }

  void write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  /// Games 1..n, each an 8x8 picture and the link "https://games.test/ad<n>" with a line break.
  void games(int n, int side = 8) {
    for (int i = 1; i <= n; ++i) {
      fp::SurfacePtr s = fp::render_detail::makeSurface(side, side);
      SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, Uint8(30 * i), 120, 200, 255));
      std::string error;
      if (!fp::render_detail::writePng(*s, (dir_ / ("Ad" + std::to_string(i) + ".png")).string(), error))
        ADD_FAILURE() << error;
      write("Ad" + std::to_string(i) + ".txt", "https://games.test/ad" + std::to_string(i) + "\n");
    }
  }
  /// The shipped sample games (tools/promo/sample), with a count text of `count`.
  void sample(int count) {
    for (auto& f : std::filesystem::directory_iterator(FP_SOURCE_DIR "/tools/promo/sample"))
      if (f.is_regular_file()) std::filesystem::copy_file(f.path(), dir_ / f.path().filename());
    write("Max_CP.txt", std::to_string(count) + "\n");
  }
  void content(const std::string& switchText, const std::string& countText, int gameCount) {
    write("CPCalling.txt", switchText);
    write("Max_CP.txt", countText);
    games(gameCount);
  }

  /// The small test scene "Promo" (tests/data/promo), online.
  void startPromoScene() {
    app::HeadlessGame::Options o;
    o.contentRoot = FP_TEST_DATA "/promo";
    world = std::make_unique<GameWorld>(o);
    fp::Device::setReachabilityOverride(true);
    world->startScene("Promo");
  }
  /// The shipped gameplay scene on level 1, online.
  void startGamePlay(app::HeadlessGame::Options o = {}) {
    world = std::make_unique<GameWorld>(o);
    fp::Device::setReachabilityOverride(true);
    world->startLevel(1, 1);
  }

  game::CP_Manager* cp() { return game::CP_Manager::instance; }
  /// Runs frames until `done` holds (false if it did not within `limit` of real time).
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(8)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world->frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  /// Waits until the start-up exchange and the download chain have both ended.
  bool settle() {
    return runUntil([&] { return cp() && cp()->started() && !cp()->exchangeRunning() && !cp()->chainRunning(); });
  }
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (auto& r : server.requests()) out.push_back(r.path);
    return out;
  }

  std::unique_ptr<GameWorld> world;

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path dir_;

 public:
  promo::PromoServer server;
};

}  // namespace fp::test
