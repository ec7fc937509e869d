// kill -9 at random moments: the file always opens cleanly and holds at least the last frame the
// killed process saw completed, as one whole frame (never half of one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "StorageTestSupport.h"

namespace fp {
namespace {

constexpr int kSlots = 50;  // frame n writes "k<n % 50>" = n, "frame" = n and "note" = "frame <n>"

std::string slotKey(int slot) { return "k" + std::to_string(slot); }

// The child: continue from the frame the file holds, report each completed frame on the pipe.
[[noreturn]] void frameLoop(const std::filesystem::path& file, int reportFd) {
  auto store = SettingsStore::open(file);
  for (int n = store->getInt("frame") + 1;; ++n) {
    store->setInt(slotKey(n % kSlots), n);
    store->setInt("frame", n);
    store->setString("note", "frame " + std::to_string(n));
    store->endFrame();
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
    // The rest of a game frame: without it nearly every kill lands inside a commit, and a store
    // that acknowledged frames it had not yet committed would go unnoticed.
    std::this_thread::sleep_for(std::chrono::microseconds(n % 7 * 50));
  }
}

// Value "k<slot>" must have in a store whose last committed frame is f (0 when never written).
int expectedSlot(int slot, int f) {
  int last = f - ((f - slot) % kSlots + kSlots) % kSlots;
  return last >= 1 ? last : 0;
}

struct Cycle {
  int reported = 0;  // last frame the child saw complete
  int stored = 0;    // frame the reopened file holds
};

// One child, killed after delay; then the parent examines the file.
Cycle killOnce(const std::filesystem::path& file, std::chrono::microseconds delay) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    frameLoop(file, fds[1]);
  }
  close(fds[1]);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";
  Cycle c;
  int n = 0;
  while (read(fds[0], &n, sizeof n) == sizeof n) c.reported = n;
  close(fds[0]);

  {
    test::RawDb raw(file);
    EXPECT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
  }
  LogCapture log;
  auto store = SettingsStore::open(file);
  EXPECT_TRUE(store->isPersistent());
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
  c.stored = store->getInt("frame");
  EXPECT_GE(c.stored, c.reported) << "a frame reported complete was lost";
  for (int slot = 0; slot < kSlots; ++slot)
    EXPECT_EQ(store->getInt(slotKey(slot)), expectedSlot(slot, c.stored)) << "slot " << slot << " of frame " << c.stored;
  EXPECT_EQ(store->getString("note"), c.stored ? "frame " + std::to_string(c.stored) : "");
  return c;
}

void killRepeatedly(int cycles, unsigned seed) {
  test::TempDir dir;
  const auto file = dir / "settings.db";
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  int previous = 0;
  for (int i = 0; i < cycles; ++i) {
    const int us = delayUs(rng);
    SCOPED_TRACE("cycle " + std::to_string(i) + ", seed " + std::to_string(seed) + ", delay " + std::to_string(us) + " us");
    Cycle c = killOnce(file, std::chrono::microseconds(us));
    EXPECT_GE(c.stored, previous) << "frames went backwards across restarts";
    previous = c.stored;
    if (testing::Test::HasFailure()) return;  // one broken cycle tells the story
  }
  EXPECT_GT(previous, 0) << "no child ever completed a frame: the test proved nothing";
  for (auto& name : test::listDir(dir.path())) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

TEST(SettingsStoreKill, SigkillAtRandomMomentsLosesNoCompletedFrame) { killRepeatedly(30, 20240611u); }

TEST(SlowSettingsStoreKill, FiveHundredSigkillsLoseNoCompletedFrame) { killRepeatedly(500, 777u); }

}  // namespace
}  // namespace fp
