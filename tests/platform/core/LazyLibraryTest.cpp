// The loader behind the libraries opened on first use, on a small system library (zlib): one load
// per set of files however many threads ask at once, failures named by file and logged once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/LazyLibrary.h"
#include "platform/core/Log.h"

namespace fp {
namespace {

// Holds the functions taken from the library, one pointer for each; null until the loader has
// filled it.
struct Zlib {
  const char* (*version)() = nullptr;
};

// Atomic because the loader runs on whichever thread asks first. The tests that count loads set it
// back to 0 themselves.
std::atomic<int> g_loads{0};

// Counts the attempt before it opens anything, so failed loads are counted as well. Neither step
// is checked here; the tests below see the failure through get(), which returns null and an error.
std::unique_ptr<Zlib> loadZlib(const std::string& file, SymbolLoader& from) {
  ++g_loads;
  auto lib = std::make_unique<Zlib>();
  void* z = from.open(file);
  from.find(z, file, lib->version, "zlibVersion");
  return lib;
}

TEST(LazyLibrary, ThreadsAskingAtOnceShareOneLoad) {
  g_loads = 0;
  LazyLibrary<Zlib, std::string> zlib("the compression library", "nothing is compressed", loadZlib, "libz.so.1");
  // Sized before the threads start, and each thread writes just its own element, so no lock is
  // needed and nothing moves in memory.
  std::vector<const Zlib*> got(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] {
      std::string error;
      got[i] = zlib.get(error);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(g_loads.load(), 1);
  ASSERT_NE(got[0], nullptr);
  for (const Zlib* z : got) EXPECT_EQ(z, got[0]);
  // Calls through the pointer, which shows that the symbol was really found and not just that some
  // table came back.
  EXPECT_NE(std::string(got[0]->version()), "");
}

TEST(LazyLibrary, AFailureNamesTheFileIsLoggedOnceAndOtherFilesStillServe) {
  struct Case {
    const char* name;
    const char* file;
    const char* said;
  };
  // The text in said is just the start of the message. In the first case it ends in a colon,
  // because the system's own reason follows.
  const Case cases[] = {
      {"no such file", "libfp-absent-z.so", "cannot load the compression library libfp-absent-z.so: "},
      {"not the library", "libm.so.6", "the compression library libm.so.6 has no zlibVersion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_loads = 0;
    LogCapture log;
    LazyLibrary<Zlib, std::string> zlib("the compression library", "nothing is compressed", loadZlib, "libz.so.1");
    // Called before the first get(), so the default file is not opened at all in this part.
    zlib.useFiles(c.file);
    for (int call = 0; call < 3; ++call) {
      std::string error;
      EXPECT_EQ(zlib.get(error), nullptr);
      // rfind() with position 0 can match only at the very start, so this tests for a prefix. All
      // three calls must give the error, though the loader ran just once.
      EXPECT_EQ(error.rfind(c.said, 0), 0u) << error;
    }
    EXPECT_EQ(g_loads.load(), 1) << "a failed load is tried once";
    int told = 0;
    // A line counts if it has both the failure at its start and the consequence at its end. Each
    // comparison adds 0 or 1.
    for (const LogLine& line : log.lines())
      told += line.text.rfind(c.said, 0) == 0 && line.text.ends_with("; nothing is compressed");
    EXPECT_EQ(told, 1);
    // Back to the default files (empty stands for them): those serve.
    zlib.useFiles({});
    std::string error;
    // The failure belongs to the files that were tried, not to the object: once the files change,
    // the same LazyLibrary loads again.
    EXPECT_NE(zlib.get(error), nullptr) << error;
  }
}

TEST(LazyLibrary, WithoutAConsequenceTheCallerReportsAndNothingIsLogged) {
  LogCapture log;
  LazyLibrary<Zlib, std::string> zlib("the compression library", "", loadZlib, "libfp-absent-z.so");
  std::string error;
  EXPECT_EQ(zlib.get(error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace fp
