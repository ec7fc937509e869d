// Every way a promotion server can misbehave, one row each: the game neither crashes nor waits on
// it, memory stays within the caps, nothing half-arrived is shown, and a failing game is not
// hammered.
#include <fstream>

#include <gtest/gtest.h>

#include "support/PromoRig.h"
#include "support/ResidentMemory.h"

namespace fp::test {
namespace {

using namespace std::chrono_literals;

struct Hostile {
  const char* name;
  promo::Misbehaviour mode;
  bool refused = false;  // nothing listens at all
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class HostileServer : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileServer, NoCrashNoWaitingBoundedMemoryNothingShown) {
  const Hostile h = GetParam();
  PromoRig rig;
  rig.content("true,true", "3", 3);
  fp::WebLimits limits;
  limits.totalTimeoutMs = 300;  // so the slow drip ends within the test
  fp::WebClient::setLimits(limits);
  rig.server.setSlowDripInterval(50ms);
  rig.server.setSlowDripBytes(10000);
  // The texts are fine; every picture and link misbehaves, so the download chain meets the server.
  for (const char* path : {"/Ad1.png", "/Ad1.txt", "/Ad2.png", "/Ad2.txt", "/Ad3.png", "/Ad3.txt"})
    rig.server.misbehaveOn(path, h.mode);
  const long before = residentKb();
  if (h.refused) rig.server.stop();
  rig.startPromoScene();

  // Frames go on while requests are out: the game never waits for an answer inside a frame.
  bool framesRanWhileWaiting = false;
  ASSERT_TRUE(rig.runUntil([&] {
    framesRanWhileWaiting |= fp::WebClient::inFlight() > 0;
    return h.refused ? !rig.cp()->exchangeRunning() && rig.cp()->started()
                     : rig.server.requestCount("/Ad1.txt") >= 1 && fp::WebClient::inFlight() == 0;
  })) << h.name;
  EXPECT_TRUE(framesRanWhileWaiting || h.refused) << h.name;

  // Half a second on, the failing game waits out its pause instead of being asked again at once.
  rig.world->seconds(0.5);
  const bool loops = h.mode == promo::Misbehaviour::RedirectLoop;  // each hop is a request of its own
  EXPECT_LE(rig.server.requestCount("/Ad1.png"), loops ? 1 + limits.maxRedirects : 1) << h.name;
  EXPECT_EQ(rig.server.requestCount("/Ad2.png"), 0) << h.name;
  // An error page is a link text, but no picture decodes from one, so no game is complete.
  EXPECT_TRUE(rig.cp()->Data.empty()) << h.name << ": a game was loaded from a broken answer";

  int ran = 0;
  rig.cp()->Show_CP_withAction([&] { ++ran; });
  EXPECT_EQ(ran, 1) << h.name << ": an incomplete panel must not hold up the game";
  EXPECT_FALSE(rig.cp()->CP_Panel->activeSelf()) << h.name;
  // The caps hold: far below the 50 MB a huge body would take. (AddressSanitizer keeps freed
  // memory in quarantine, so resident size says nothing there.)
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(residentKb() - before, 24 * 1024) << h.name;
#else
  (void)before;
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryMisbehaviour, HostileServer,
                         ::testing::Values(Hostile{"error-page", promo::Misbehaviour::Error},
                                           Hostile{"not-found", promo::Misbehaviour::NotFound},
                                           Hostile{"cut", promo::Misbehaviour::Cut},
                                           Hostile{"slow-drip", promo::Misbehaviour::Slow},
                                           Hostile{"huge-chunked", promo::Misbehaviour::Huge},
                                           Hostile{"huge-declared", promo::Misbehaviour::HugeDeclared},
                                           Hostile{"broken-image", promo::Misbehaviour::BrokenImage},
                                           Hostile{"image-bomb", promo::Misbehaviour::ImageBomb},
                                           Hostile{"redirect-loop", promo::Misbehaviour::RedirectLoop},
                                           Hostile{"refused", promo::Misbehaviour::None, true}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace fp::test
