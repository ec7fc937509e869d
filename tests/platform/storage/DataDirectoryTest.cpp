// Where the settings file goes: option, then environment, then XDG, then home; created if missing.
#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "StorageTestSupport.h"

namespace fp {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, for nullopt) the variables for one case and puts the old values back.
class ScopedEnv {
 public:
  explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& vars) {
    for (auto& [name, value] : vars) {
      // The old value is copied before anything is set, because the pointer from getenv may not
      // survive a change to the environment.
      const char* old = getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      // nullopt removes the variable, while an empty string sets it to empty, which the table
      // below tests as a case of its own.
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
  }
  ~ScopedEnv() {
    // The environment belongs to the whole process, so it is put back even when a failed check
    // leaves the scope early.
    for (auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataDirectory, FirstGivenSourceWinsAndIsCreated) {
  test::TempDir root;
  const std::string r = root.path().string();
  struct Case {
    const char* name;
    std::optional<std::string> option, dataDirEnv, xdg, home;
    std::string expected;
  };
  // The weaker sources are mostly filled in too, so a row fails if the order is wrong. Option and
  // environment are used as given, while XDG and home get subfolders added. home2 and home3 are
  // new folders, so a directory made by an earlier row cannot satisfy the check.
  const Case cases[] = {
      {"option beats everything", r + "/opt", r + "/env", r + "/xdg", r + "/home", r + "/opt"},
      {"environment beats XDG", std::nullopt, r + "/env", r + "/xdg", r + "/home", r + "/env"},
      {"XDG beats home", std::nullopt, std::nullopt, r + "/xdg", r + "/home", r + "/xdg/fourpaths"},
      {"home last", std::nullopt, std::nullopt, std::nullopt, r + "/home", r + "/home/.local/share/fourpaths"},
      {"empty values count as unset", "", "", "", r + "/home2", r + "/home2/.local/share/fourpaths"},
      {"relative XDG is ignored", std::nullopt, std::nullopt, "rel/xdg", r + "/home3",
       r + "/home3/.local/share/fourpaths"},
      {"nested option created whole", r + "/a/b/c", std::nullopt, std::nullopt, r + "/home", r + "/a/b/c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends with each round, so the next row starts from the original environment.
    ScopedEnv env({{kDataDirEnv, c.dataDirEnv}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}});
    const fs::path dir = dataDirectory(c.option);
    EXPECT_EQ(dir, fs::path(c.expected));
    EXPECT_TRUE(fs::is_directory(dir));
  }
}

TEST(DataDirectory, RelativeOptionIsMadeAbsolute) {
  test::TempDir root;
  const fs::path cwd = fs::current_path();
  // Relative paths depend on the working directory, so it is switched just for the call and put
  // back before the checks. The "." drops out of the result.
  fs::current_path(root.path());
  const fs::path dir = dataDirectory(std::string("saves/./here"));
  fs::current_path(cwd);
  EXPECT_EQ(dir, root.path() / "saves" / "here");
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST(DataDirectory, FileInTheWayIsReportedNotThrown) {
  test::TempDir root;
  test::writeFile(root / "blocker", "x");
  LogCapture log;
  const fs::path dir = dataDirectory((root / "blocker").string());
  // The path is returned although it cannot be used; the log line is the only sign of the failure.
  EXPECT_EQ(dir, root / "blocker");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find("Cannot create the data directory '" + dir.string() + "'"), std::string::npos);
}

}  // namespace
}  // namespace fp
