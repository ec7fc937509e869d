// The memory figures a budget is checked against: what readProcessMemory reads must follow real
// allocations, and the automation's "memory" answer must report the render cache as it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProcessMemory.h"

namespace {

constexpr std::size_t kBlock = 24u << 20;

// Under AddressSanitizer malloc is its own: it keeps no glibc counters and holds freed blocks back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcHeap = false;
#else
constexpr bool kGlibcHeap = true;
#endif

TEST(ProcessMemoryTest, FollowsABlockTouchedAndFreed) {
  const app::ProcessMemory before = app::readProcessMemory();
  ASSERT_GT(before.rssKiB, 0u) << "/proc/self/status was not read";
  auto block = std::make_unique<char[]>(kBlock);
  std::memset(block.get(), 1, kBlock);  // resident only once touched
  const app::ProcessMemory with = app::readProcessMemory(true);
  if (kGlibcHeap) {
    EXPECT_GE(with.heapInUse, before.heapInUse + kBlock);
  }
  EXPECT_GE(with.rssKiB, before.rssKiB + (kBlock >> 10) * 9 / 10);
  EXPECT_GE(with.anonKiB, before.anonKiB + (kBlock >> 10) * 9 / 10);
  EXPECT_GE(with.peakKiB, with.rssKiB);
  // The split and the per-mapping sums each add up to the whole.
  EXPECT_NEAR(double(with.anonKiB + with.fileKiB), double(with.rssKiB), with.rssKiB * 0.05);
  ASSERT_FALSE(with.byMapping.empty());
  std::size_t sum = 0;
  for (std::size_t i = 0; i < with.byMapping.size(); ++i) {
    sum += with.byMapping[i].second;
    if (i > 0) {
      EXPECT_GE(with.byMapping[i - 1].second, with.byMapping[i].second) << "largest first";
    }
  }
  EXPECT_NEAR(double(sum), double(with.rssKiB), with.rssKiB * 0.05);
  // A block this large is mapped on its own: an anonymous mapping holds it (not always the largest of
  // all: a sanitizer build's own program pages can be larger).
  const auto holder = std::find_if(with.byMapping.begin(), with.byMapping.end(), [](const auto& m) {
    return m.first == "[anon]" || m.first == "[heap]";
  });
  ASSERT_NE(holder, with.byMapping.end()) << "no anonymous mapping listed";
  EXPECT_GE(holder->second, (kBlock >> 10) * 9 / 10) << "the largest anonymous mapping is " << holder->first;
  block.reset();
  const app::ProcessMemory after = app::readProcessMemory();
  if (kGlibcHeap) {
    EXPECT_LT(after.heapInUse, before.heapInUse + kBlock / 2);
  }
  EXPECT_TRUE(after.byMapping.empty()) << "mappings are read only when asked for";
}

TEST(ProcessMemoryTest, LargeBlocksFreedLeaveNothingResident) {
  if (!kGlibcHeap) GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks on purpose";
  app::returnLargeBlocksWhenFreed();
  const app::ProcessMemory before = app::readProcessMemory();
  // The second block is where the allocator's default goes wrong: after the first was freed it
  // would come from the heap and stay there, free but resident.
  for (int round = 0; round < 3; ++round) {
    auto block = std::make_unique<char[]>(kBlock);
    std::memset(block.get(), 1, kBlock);
  }
  const app::ProcessMemory after = app::readProcessMemory();
  EXPECT_LT(after.heapFree, before.heapFree + kBlock / 8);
  EXPECT_LT(after.rssKiB, before.rssKiB + (kBlock >> 10) / 8);
}

// The game on a script, each answer line parsed.
std::vector<nlohmann::json> play(const std::string& script) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fp-memory-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.jsonl") << script;
  const std::string cmd = std::string(FP_FOURPATHS_BIN) + " --offline --level 1 --script " +
                          (dir / "script.jsonl").string() + " --data-dir " + (dir / "data").string() + " 2>/dev/null";
  std::vector<nlohmann::json> out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::string text;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    pclose(p);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  fs::remove_all(dir);
  return out;
}

TEST(ProcessMemoryTest, TheMemoryAnswerSeesRastersMadeForAScreenshot) {
  const std::string shot = (std::filesystem::temp_directory_path() /
                            ("fp-memory-" + std::to_string(::getpid()) + ".png")).string();
  const auto answers = play(
      "{\"cmd\": \"frames\", \"n\": 5}\n"
      "{\"cmd\": \"memory\", \"mappings\": 3}\n"
      "{\"cmd\": \"screenshot\", \"file\": \"" + shot + "\"}\n"
      "{\"cmd\": \"memory\"}\n"
      "{\"cmd\": \"memory\", \"mappings\": -1}\n");
  std::filesystem::remove(shot);
  ASSERT_EQ(answers.size(), 5u);
  const auto& undrawn = answers[1];
  const auto& drawn = answers[3];
  ASSERT_TRUE(undrawn.value("ok", false)) << undrawn.dump();
  ASSERT_TRUE(drawn.value("ok", false)) << drawn.dump();
  // Frames nobody read were never drawn, so nothing was rasterised until the screenshot.
  EXPECT_EQ(undrawn["raster_cache"]["bytes"], 0);
  EXPECT_GT(drawn["raster_cache"]["bytes"].get<long>(), 1080 * 1920 * 4) << "the background at least";
  EXPECT_GT(drawn["raster_cache"]["entries"].get<int>(), 1);
  EXPECT_GT(drawn["rss_kib"].get<long>(), undrawn["rss_kib"].get<long>());
  EXPECT_GE(drawn["peak_kib"].get<long>(), drawn["rss_kib"].get<long>());
  if (kGlibcHeap) {
    EXPECT_GT(drawn["heap_in_use"].get<long>(), undrawn["heap_in_use"].get<long>());
  }
  ASSERT_EQ(undrawn["mappings"].size(), 3u);
  EXPECT_GT(undrawn["mappings"][0]["rss_kib"].get<long>(), 0);
  EXPECT_FALSE(drawn.contains("mappings"));
  EXPECT_FALSE(answers[4].value("ok", true));
  EXPECT_NE(answers[4].value("error", "").find("mappings"), std::string::npos) << answers[4].dump();
}

}  // namespace
